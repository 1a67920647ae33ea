// The modeller's message boxes and the reporter interface that shows them.
//
// Core code never shows anything itself: it hands a Message to a Reporter.
// The window program shows a message box, batch mode prints "caption: text"
// to stderr, tests record what was shown. Texts are UTF-8 here; they are the
// system's own and must stay byte for byte.
#pragma once

#include <string>
#include <vector>

namespace gelvo {

// Icon and Buttons choose how a box looks. Answer is what Reporter::show returns, and it only
// matters for boxes with more than one button.
enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Yes, No, Cancel, Retry };

// Holds pointers, not copies. Every constant below points at string literals that last for the
// whole run, so storing Messages, as RecordingReporter does, stays valid. The defaults give a
// plain box with one Ok button.
struct Message {
    const char* text;
    const char* caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// The only hook between core code and the user. Each implementation decides how to present a
// message and which Answer to return.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual Answer show(const Message& message) = 0;
};

// Answers every question with `answer` and keeps what was shown (tests).
class RecordingReporter final : public Reporter {
public:
    // The answer is fixed at construction and defaults to Ok. A Yes/No question such as
    // kSceneWillBeCleared therefore gets neither Yes nor No unless the test passes one.
    explicit RecordingReporter(Answer answer = Answer::Ok) : m_answer(answer) {}
    // Records every message in call order, including repeats, and gives the same answer each time.
    Answer show(const Message& message) override {
        shown.push_back(message);
        return m_answer;
    }
    std::vector<Message> shown;

private:
    Answer m_answer;
};

namespace msg {

// Shared caption of the out-of-memory boxes, so they all read alike.
inline constexpr const char* kCaptionNoMemory = "Falta de memoria";

// Scene model
inline constexpr Message kNoMemoryGelsphere{
    "No hay suficiente memoria para crear el nuevo objeto Gelsphere.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
// This text and the next one differ in quoting and in the final full stop. Both must stay exactly
// as written.
inline constexpr Message kNoMemoryGelspline{
    "No hay suficiente memoria para crear el nuevo objeto Gelspline.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
inline constexpr Message kNoMemoryGelsplineArrays{
    "No hay suficiente memoria para crear el nuevo objeto 'gelspline'\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
// Differs from kNoMemoryNewGroup below in its article and final full stop; the two are not
// interchangeable.
inline constexpr Message kNoMemoryGroup{
    "No hay suficiente memoria para crear el nuevo grupo\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
inline constexpr Message kNoMemoryNewGroup{
    "No hay suficiente memoria para crear un nuevo grupo.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
// Lists the views that can take a picture.
inline constexpr Message kNoImageInUserView{
    "No se puede colocar una imagen de fondo en la vista 'User'.\nElija una de las otras vistas:\n\nFront, Back, Right, Left, Top ,Bottom.",
    "Info", Icon::Information};
// Status bar text, not a box.
inline constexpr const char* kGelsplineNeedsThreePoints =
    "Son necesarios 3 puntos de control como mínimo para crear un objeto 'gelspline'.";

// Mesh generation
inline constexpr Message kMeshExists{"Debe liberar la malla actual antes de crear una nueva.", "Info",
                                     Icon::Information};
// kSaveNoObjects below ends with a full stop and has no icon; otherwise the texts match.
inline constexpr Message kNoObjects{"No hay ningún objeto en la escena", "Info", Icon::Information};
inline constexpr Message kNoMemoryMesh{
    "No hay suficiente memoria para crear la malla.\nLibere memoria y vuelva a intentarlo.", kCaptionNoMemory,
    Icon::Warning};

// Smoothing
inline constexpr Message kNoMesh{"No hay ninguna malla creada.", "Info", Icon::Information};
// Unlike the other memory messages, this one uses the "Error" caption and the Error icon rather
// than kCaptionNoMemory.
inline constexpr Message kNoMemorySmooth{"No hay suficiente memoria para completar la operación de suavizado.",
                                         "Error", Icon::Error};

// Scene files
inline constexpr Message kSaveNoObjects{"No hay ningún objeto en la escena.", "Info", Icon::None};
// The create and write errors share one caption and differ in their first sentence.
inline constexpr Message kCreateFileError{
    "¡¡¡ Ha ocurrido un error al crear el archivo !!!\n\nAsegúrese de que dispone de suficiento espacio libre en el disco duro.",
    "Error al crear el fichero.", Icon::Error};
inline constexpr Message kWriteFileError{
    "¡¡¡ Ha ocurrido un error al escribir el archivo !!!\n\nAsegúrese de que dispone de suficiente espacio libre en el disco duro.",
    "Error al crear el fichero.", Icon::Error};
// Opening and reading failures have matching texts but their own captions.
inline constexpr Message kOpenFileError{"¡¡¡ Ha ocurrido un error al abrir el archivo !!!",
                                        "Error al abrir el fichero.", Icon::Error};
inline constexpr Message kReadFileError{"¡¡¡ Ha ocurrido un error al leer el archivo !!!",
                                        "Error al leer el fichero.", Icon::Error};
// Shares its "Error de formato." caption with kNotASceneFile.
inline constexpr Message kNewerVersion{
    "Este archivo ha sido creado con una versión de Gelvo 3D superior a la que está usando en este momento.\n\n"
    "Visite la página web de Gelvo 3D y descargue la última versión del programa.",
    "Error de formato.", Icon::Warning};
inline constexpr Message kNotASceneFile{"El archivo no es un archivo Gelvo 3D o se encuentra corrompido",
                                        "Error de formato.", Icon::Warning};
inline constexpr Message kNoMemoryReadObjects{
    "No hay suficiente memoria para leer todos los objetos.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
inline constexpr Message kNoMemoryReadGroups{
    "No hay suficiente memoria para leer todos los grupos.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
// The only box here with Yes and No buttons, so the returned Answer decides whether the scene is
// cleared.
inline constexpr Message kSceneWillBeCleared{"¡ Aviso !\nLa escena actual será borrada.\n\n¿ Desea continuar ?",
                                             "Aviso", Icon::Warning, Buttons::YesNo};

// Background images
inline constexpr Message kBmpUnsupported{"Este es un formato no soportado, o no es un archivo BMP.", "Error",
                                         Icon::Warning};
// The smallest accepted picture is 2×2, the bound behind PictureStatus::TooSmall.
inline constexpr Message kImageTooSmall{"La imagen debe tener un tamaño mínimo de 2x2 pixels.\nSeleccione otra mayor.",
                                        "Aviso", Icon::Information};
// kTgaReadError's text matches kReadFileError, but it has the "Error" caption.
inline constexpr Message kImageReadError{"Ha ocurrido un error al leer la imagen.", "Error", Icon::Error};
inline constexpr Message kTgaReadError{"¡¡¡ Ha ocurrido un error al leer el archivo !!!", "Error", Icon::Error};
inline constexpr Message kTgaUnsupported{
    "Este archivo TGA tiene un formato no soportado o no se trata de un archivo TGA.", "Error", Icon::Warning};
// These two texts differ only in the final full stop.
inline constexpr Message kNoMemoryImage{"No hay suficiente memoria para leer la imagen.", "Error", Icon::Warning};
inline constexpr Message kNoMemoryImagePixels{"No hay suficiente memoria para leer la imagen", "Error",
                                              Icon::Warning};

// Mirror copies
inline constexpr Message kEmptyGroup{"No hay ningún objeto en el grupo.", "Info", Icon::Information};
// The mirror variants lack the full stop that kNoMemoryGelsphere and kNoMemoryGelspline put before
// the line break.
inline constexpr Message kNoMemoryMirrorGelsphere{
    "No hay suficiente memoria para crear el nuevo objeto Gelsphere\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
inline constexpr Message kNoMemoryMirrorGelspline{
    "No hay suficiente memoria para crear el nuevo objeto Gelspline\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
// Shown when not every object in a group could be copied.
inline constexpr Message kNoMemoryMirrorCopies{
    "No hay suficiente memoria para crear copias de todos los objetos\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};

}  // namespace msg
}  // namespace gelvo
