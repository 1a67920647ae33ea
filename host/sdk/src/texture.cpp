// Texture base data and the host's default coordinate generator and output.
#include <new>

#include "host_class.h"
#include "qvsdk/interface.h"
#include "qvsdk/texture.h"

namespace {
// Chunk ids, and the longest name in bytes that MtlBase::Load accepts.
constexpr USHORT kNameChunk = 0x0010;
constexpr USHORT kValuesChunk = 0x0100;
constexpr ULONG kMaxName = 1024;

// Reads the one values chunk of a host texture helper into raw fields.
template <class... T> IOResult load_fields(ILoad* l, T&... fields) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        // Fields are read in order and stop at the first failure; other chunk ids are skipped and
        // the end of the level counts as success.
        if (l->CurChunkID() == kValuesChunk)
            res = ((load_value(l, fields) == IO_OK) && ...) ? IO_OK : IO_ERROR;
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

// Writes all fields into one values chunk in the order given, which must match the order passed to
// load_fields.
template <class... T> IOResult save_fields(ISave* s, const T&... fields) {
    s->BeginChunk(kValuesChunk);
    (save_value(s, fields), ...);
    s->EndChunk();
    return IO_OK;
}
}  // namespace

// Writes the name's bytes with no length or terminator; the chunk's own length gives the size back
// on load.
IOResult MtlBase::Save(ISave* isave) {
    isave->BeginChunk(kNameChunk);
    ULONG nb = 0;
    isave->Write(m_name.data(), ULONG(m_name.size()), &nb);
    isave->EndChunk();
    return IO_OK;
}

// Names longer than kMaxName are refused, and m_name changes only after a read that returns IO_OK.
IOResult MtlBase::Load(ILoad* l) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kNameChunk) {
            const ULONG n = l->CurChunkLength();
            if (n > kMaxName) {
                res = IO_ERROR;
            } else {
                std::string name(n, '\0');
                ULONG nb = 0;
                res = l->Read(name.data(), n, &nb);
                if (res == IO_OK) m_name = name;
            }
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

float Texmap::EvalMono(ShadeContext& sc) { return mono_of(EvalColor(sc)); }

namespace {

// The host's helper pages: recorded labels only.
const DialogItem kCoordItems[] = {{0, DLG_STATIC, "Offset"}, {0, DLG_STATIC, "Tiling"}};
// The counts 2 and 5 match the lengths of their item arrays.
const DialogTemplate kCoordPage{"IDD_COORDINATES", kCoordItems, 2};
const DialogItem kOutputItems[] = {{0, DLG_STATIC, "Output Amount"}, {0, DLG_STATIC, "RGB Level"},
                                   {0, DLG_STATIC, "RGB Offset"},    {0, DLG_STATIC, "Invert"},
                                   {0, DLG_STATIC, "Bump Amount"}};
const DialogTemplate kOutputPage{"IDD_OUTPUT", kOutputItems, 5};

// Answers 1 only to WM_INITDIALOG and 0 to every other message.
INT_PTR static_page_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? 1 : 0; }

// One open page per helper class.
class HelperPage {
public:
    explicit HelperPage(const DialogTemplate* t, const char* title) : m_t(t), m_title(title) {}
    // Opening while a page is already open does nothing, so each helper class shows at most one
    // page.
    void open(Interface* ip) {
        if (!m_page) m_page = ip->AddRollupPage(nullptr, m_t, static_page_proc, m_title, 0, 0);
    }
    // With no page open, closing only clears the handle.
    void close(Interface* ip) {
        if (m_page) ip->DeleteRollupPage(m_page);
        m_page = nullptr;
    }

private:
    const DialogTemplate* m_t;
    const char* m_title;
    HWND m_page = nullptr;
};
HelperPage g_coord_page(&kCoordPage, "Coordinates");
HelperPage g_output_page(&kOutputPage, "Output");

// Object coordinates, moved by an offset and scaled by a tiling per axis.
class StdXYZGen : public XYZGen {
public:
    Point3 offset;
    Point3 tiling{1.0f, 1.0f, 1.0f};
    Class_ID ClassID() override { return host_ids::kXYZGen; }
    void GetClassName(std::string& s) override { s = "Coordinates"; }
    void Reset() override { *this = StdXYZGen(); }
    // The object-space point is offset then scaled per axis: offset (1,0,0) and tiling (2,1,1)
    // turn (1,2,3) into (4,2,3). The derivative is only scaled.
    void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) override {
        const Point3 q = sc.PObj() + offset;
        p = Point3(q.x * tiling.x, q.y * tiling.y, q.z * tiling.z);
        const Point3 d = sc.DP();
        dp = Point3(d.x * tiling.x, d.y * tiling.y, d.z * tiling.z);
    }
    ReferenceTarget* Clone(RemapDir&) override {
        auto* c = new (std::nothrow) StdXYZGen();
        if (c) *c = *this;
        return c;
    }
    IOResult Save(ISave* s) override { return save_fields(s, offset, tiling); }
    void BeginEditParams(Interface* ip, ULONG, Animatable*) override { g_coord_page.open(ip); }
    void EndEditParams(Interface* ip, ULONG, Animatable*) override { g_coord_page.close(ip); }
    IOResult Load(ILoad* l) override { return load_fields(l, offset, tiling); }

private:
    // Private copy of offset and tiling only, used by Reset and Clone.
    StdXYZGen& operator=(const StdXYZGen& o) {
        offset = o.offset;
        tiling = o.tiling;
        return *this;
    }
};

// Output amount and RGB level scale, RGB offset adds, invert flips; bumps
// scale by the bump amount.
class StdTexOut : public TextureOutput {
public:
    float amount = 1.0f, level = 1.0f, offset = 0.0f, bump = 1.0f;
    int invert = 0;
    Class_ID ClassID() override { return host_ids::kTexOut; }
    void GetClassName(std::string& s) override { s = "Output"; }
    void Reset() override { amount = level = bump = 1.0f, offset = 0.0f, invert = 0; }
    // Amount 2, level 0.5 and offset 0.2 turn 0.4 into 0.6, and invert makes that 0.4.
    float apply(float v) const {
        v = v * amount * level + offset;
        return invert ? 1.0f - v : v;
    }
    // Alpha passes through unchanged.
    AColor Filter(AColor c) override { return AColor(apply(c.r), apply(c.g), apply(c.b), c.a); }
    float Filter(float f) override { return apply(f); }
    // Bump vectors skip level, offset and invert and scale by bump times amount.
    Point3 Filter(Point3 b) override { return b * (bump * amount); }
    ReferenceTarget* Clone(RemapDir&) override {
        auto* c = new (std::nothrow) StdTexOut();
        if (c) c->amount = amount, c->level = level, c->offset = offset, c->bump = bump, c->invert = invert;
        return c;
    }
    IOResult Save(ISave* s) override { return save_fields(s, amount, level, offset, bump, invert); }
    void BeginEditParams(Interface* ip, ULONG, Animatable*) override { g_output_page.open(ip); }
    void EndEditParams(Interface* ip, ULONG, Animatable*) override { g_output_page.close(ip); }
    IOResult Load(ILoad* l) override { return load_fields(l, amount, level, offset, bump, invert); }
};

HostClassDesc<StdXYZGen> g_xyz("Coordinates", XYZGEN_CLASS_ID, host_ids::kXYZGen);
HostClassDesc<StdTexOut> g_out("Output", TEXOUTPUT_CLASS_ID, host_ids::kTexOut);

}  // namespace

ClassDesc* xyzgen_desc() { return &g_xyz; }
ClassDesc* texout_desc() { return &g_out; }
// Both return null when allocation fails.
XYZGen* GetNewDefaultXYZGen() { return new (std::nothrow) StdXYZGen(); }
TextureOutput* GetNewDefaultTextureOutput() { return new (std::nothrow) StdTexOut(); }
