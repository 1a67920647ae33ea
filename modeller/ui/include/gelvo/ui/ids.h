// Command, control and message numbers of the modeller's window.
#pragma once

namespace gelvo::ui::id {

// Main menu "MENUPRINCIPAL".
inline constexpr int ClearScene = 800, Open = 801, Save = 802, SaveAs = 803, Exit = 806;
// Display options of the menu: the mesh-always toggle and the three drawing modes wire, flat and
// smooth, numbered consecutively.
inline constexpr int MeshAlwaysVisible = 807, ModeWire = 808, ModeFlat = 809, ModeSmooth = 810;
// Background-picture commands; RefitBackground stands apart at 817, between the About and export
// numbers.
inline constexpr int AddBackground = 811, ToggleBackground = 812, RefitBackground = 817;
inline constexpr int Help = 814, About = 816, WebPage = 828, BugReport = 829;
// Export formats take 818 to 827, with 823 left out of the list.
inline constexpr int ExportPov = 818, ExportLwo = 819, ExportCob = 820, ExportAsc = 821, ExportC4d = 822,
                     ExportObj = 824, ExportDxf = 825, ExportQvx = 826, ExportX = 827;

// Toolbar.
inline constexpr int ToolBarControl = 10000;
// Toolbar commands are even numbers two apart from 500 to 542, except that 530 is skipped between
// RotateView and LockX.
inline constexpr int CentreView = 500, ZoomIn = 502, ZoomOut = 504, ZoomRegion = 506, CreateGelspline = 508,
                     CreateGelsphere = 510, ModifyRadius = 512, MoveObject = 514, MoveControlPoint = 516,
                     CreateGroup = 518, GenerateMesh = 520, FreeMesh = 522, Maximise = 524, MoveView = 526,
                     RotateView = 528, LockX = 532, LockY = 534, LockZ = 536, CentreAll = 538, Mirror = 540,
                     BoundingCube = 542;

// Other controls.
inline constexpr int StatusBarControl = 10001, TreeControl = 10002, TrackbarControl = 10003,
                     ViewWindowControl = 10004;

// Progress dialogs.
inline constexpr int DialogText = 2001, DialogProgress = 2002, DialogDetail = 2003, DialogCancel = 2004;

}  // namespace gelvo::ui::id
