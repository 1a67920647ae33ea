/*
 * Writes a scene as one outer chunk holding a header, a time range and one entry per object
 * reachable from the scene's items, and reads such bytes back into a scene. Saving first numbers
 * every reachable object, so that each entry stores its references as indices into that numbering,
 * and entries that are scene items also carry their item name. Loading reads every entry and
 * creates objects through the class directory. It then holds them all in a temporary reference
 * maker, links references by index, runs plug-in post-load callbacks and finally adds the named
 * roots to the scene. Each problem found on the way is appended to the result's errors instead of
 * ending the load.
 */
#include "scene_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "qvsdk/classdesc.h"
#include "qvsdk/io.h"

namespace qvhost {
namespace {

constexpr USHORT kSceneChunk = 0x5156;
constexpr USHORT kHeaderChunk = 0x0001;
constexpr USHORT kTimeChunk = 0x0010;
constexpr USHORT kEntryChunk = 0x0200;
constexpr USHORT kClassChunk = 0x0201;
constexpr USHORT kDataChunk = 0x0202;
constexpr USHORT kRefsChunk = 0x0203;
constexpr USHORT kRootChunk = 0x0204;
constexpr char kMagic[8] = {'Q', 'V', 'S', 'C', 'E', 'N', 'E', 0};
constexpr uint32_t kVersion = 1;
// Bounds that keep a hostile file from building unbounded graphs (deleting
// a reference chain recurses once per link).
constexpr size_t kMaxEntries = 1024;
constexpr uint32_t kMaxRefs = 256;
// This is the longest root name read. A longer root chunk loses its name but keeps its object.
constexpr ULONG kMaxName = 1024;

// Every object reachable from the scene, each once, in first-seen order.
void collect(ReferenceMaker* m, std::vector<ReferenceTarget*>& out, std::map<ReferenceTarget*, int>& index) {
    // The scene's own items first, in their order, so a load keeps it.
    for (int i = 0; i < m->NumRefs(); ++i) {
        ReferenceTarget* t = m->GetReference(i);
        // Null slots and objects already numbered are skipped, so an item held under two names
        // gets one number and reference loops end.
        if (!t || index.count(t)) continue;
        index[t] = int(out.size());
        out.push_back(t);
    }
    // Objects are numbered when first seen. The stack is filled in reverse so that the first item
    // is walked first, and each object's references are pushed from last to first so that its
    // lowest-numbered reference is walked next.
    std::vector<ReferenceMaker*> todo(out.rbegin(), out.rend());
    while (!todo.empty()) {
        ReferenceMaker* cur = todo.back();
        todo.pop_back();
        for (int i = cur->NumRefs() - 1; i >= 0; --i) {
            ReferenceTarget* t = cur->GetReference(i);
            if (!t || index.count(t)) continue;
            index[t] = int(out.size());
            out.push_back(t);
            todo.push_back(t);
        }
    }
}

// Writes one entry: the class triple, the object's own Save output in a data chunk, then the
// reference count and each reference as its number from collect, or -1 for an empty slot. Every
// non-null reference is in index because collect followed these same slots.
void save_entry(ChunkWriter& w, ReferenceTarget* t, const std::map<ReferenceTarget*, int>& index, const std::string* root) {
    w.BeginChunk(kEntryChunk);
    w.BeginChunk(kClassChunk);
    save_value(&w, uint32_t(t->SuperClassID()));
    save_value(&w, uint32_t(t->ClassID().PartA()));
    save_value(&w, uint32_t(t->ClassID().PartB()));
    w.EndChunk();
    w.BeginChunk(kDataChunk);
    t->Save(&w);
    w.EndChunk();
    w.BeginChunk(kRefsChunk);
    const int n = t->NumRefs();
    save_value(&w, uint32_t(n));
    for (int i = 0; i < n; ++i) {
        ReferenceTarget* r = t->GetReference(i);
        save_value(&w, int32_t(r ? index.at(r) : -1));
    }
    w.EndChunk();
    // Only scene items get a root chunk. It holds the name's bytes with no terminator, and the
    // loader takes the chunk length as the name length.
    if (root) {
        w.BeginChunk(kRootChunk);
        ULONG nb = 0;
        w.Write(root->data(), ULONG(root->size()), &nb);
        w.EndChunk();
    }
    w.EndChunk();
}

// Formats the class for error texts, e.g. superclass 0x10 with parts 1 and 2 gives (0x10,
// 0x00000001, 0x00000002).
std::string class_text(SClass_ID s, Class_ID c) {
    char b[80];
    std::snprintf(b, sizeof b, "(0x%X, 0x%08X, 0x%08X)", unsigned(s), unsigned(c.PartA()), unsigned(c.PartB()));
    return b;
}

// One entry as read: the object (if its class is known) and what the file
// says about it.
struct Entry {
    // This is null when the class was unknown or could not be created. The entry still keeps its
    // place in the list so that later indices line up.
    ReferenceTarget* obj = nullptr;
    std::string what;
    // Entry numbers in file order, or -1 for an empty slot.
    std::vector<int32_t> refs;
    bool has_root = false;
    std::string root;
};

// Keeps every loaded object alive until linking is done.
class Holder : public ReferenceMaker {
public:
    std::vector<ReferenceTarget*> held;
    int NumRefs() override { return int(held.size()); }
    ReferenceTarget* GetReference(int i) override { return held[size_t(i)]; }
    void SetReference(int i, ReferenceTarget* r) override { held[size_t(i)] = r; }
    // Appends a slot first so that ReplaceReference has an index to fill. If the reference is
    // refused, the slot stays null and the object gets no dependent from here.
    void hold(ReferenceTarget* t) {
        held.push_back(nullptr);
        if (ReplaceReference(int(held.size() - 1), t) != REF_SUCCEED) held.back() = nullptr;
    }
    ~Holder() override { DeleteAllRefsFromMe(); }
};

class Loader {
public:
    Loader(ChunkReader& r, LoadResult& res) : m_r(r), m_res(res) {}
    void entry(std::vector<Entry>& entries);

private:
    void error(const std::string& e) { m_res.errors.push_back(e); }
    void read_class(Entry& e, size_t index);
    void read_data(Entry& e);
    void read_refs(Entry& e);
    void read_root(Entry& e);
    ChunkReader& m_r;
    LoadResult& m_res;
};

// Any failure leaves e.obj null and adds one error. An exception thrown by a plug-in's Create
// counts as a failure. An object that is not a ReferenceTarget is deleted, because it cannot take
// part in references.
void Loader::read_class(Entry& e, size_t index) {
    uint32_t s = 0, a = 0, b = 0;
    if (load_value(&m_r, s) != IO_OK || load_value(&m_r, a) != IO_OK || load_value(&m_r, b) != IO_OK) {
        error("object " + std::to_string(index) + ": truncated class record");
        return;
    }
    e.what = "object " + std::to_string(index) + " " + class_text(s, Class_ID(a, b));
    ClassDesc* d = ClassDirectory::instance().find(s, Class_ID(a, b));
    if (!d) {
        error(e.what + ": unknown class; skipped");
        return;
    }
    // Once the class is found, labels use its name instead of the raw IDs.
    e.what = "object " + std::to_string(index) + " (" + d->ClassName() + ")";
    Animatable* a_obj = nullptr;
    try {
        a_obj = d->Create(TRUE);
    } catch (...) {
        a_obj = nullptr;
    }
    e.obj = dynamic_cast<ReferenceTarget*>(a_obj);
    if (a_obj && !e.obj) a_obj->DeleteThis();
    if (!e.obj) error(e.what + ": could not be created; skipped");
}

// The object reads only inside its own data chunk.
void Loader::read_data(Entry& e) {
    if (!e.obj) return;
    // Whatever Load returns or throws, the reader goes back to this depth: the floor is cleared
    // and any chunks the plug-in left open are closed, so the entry loop's CloseChunk closes the
    // data chunk itself.
    const size_t depth = m_r.depth();
    m_r.set_floor(depth);
    IOResult res;
    try {
        res = e.obj->Load(&m_r);
    } catch (...) {
        res = IO_ERROR;
    }
    m_r.set_floor(0);
    m_r.close_to(depth);
    if (res != IO_OK) error(e.what + ": malformed data chunk; kept what could be read");
}

void Loader::read_refs(Entry& e) {
    uint32_t n = 0;
    // The count is rejected above kMaxRefs, or when the chunk is too short for that many four-byte
    // indices. In that case refs stays empty and nothing is linked for this object.
    if (load_value(&m_r, n) != IO_OK || n > kMaxRefs || n > m_r.CurChunkLength() / 4) {
        error(e.what + ": malformed reference list; references not restored");
        return;
    }
    e.refs.resize(n);
    for (auto& r : e.refs) load_value(&m_r, r);
}

void Loader::read_root(Entry& e) {
    // The whole chunk is the name, so a 5-byte chunk gives a 5-character root.
    const ULONG n = m_r.CurChunkLength();
    if (n > kMaxName) {
        error(e.what + ": root name too long; kept without it");
        return;
    }
    e.root.assign(n, '\0');
    ULONG nb = 0;
    m_r.Read(e.root.data(), n, &nb);
    // has_root tells an empty name apart from having no root chunk at all.
    e.has_root = true;
}

// Reads one entry's sub-chunks in any order and ignores unknown IDs. Only the first class chunk is
// used, and a data chunk that comes before it is skipped because e.obj is still null.
void Loader::entry(std::vector<Entry>& entries) {
    Entry e;
    const size_t index = entries.size();
    e.what = "object " + std::to_string(index);
    bool have_class = false;
    IOResult res;
    while ((res = m_r.OpenChunk()) == IO_OK) {
        switch (m_r.CurChunkID()) {
        case kClassChunk:
            if (!have_class) read_class(e, index);
            have_class = true;
            break;
        case kDataChunk: read_data(e); break;
        case kRefsChunk: read_refs(e); break;
        case kRootChunk: read_root(e); break;
        default: break;
        }
        m_r.CloseChunk();
    }
    if (res == IO_ERROR) error(e.what + ": malformed chunk header; rest of the entry skipped");
    // The entry is pushed even when nothing was read, which keeps entry N at index N for reference
    // lookups.
    entries.push_back(std::move(e));
}

// Runs only after every entry exists, so an index may point forward in the file. Slots marked -1
// are skipped without an error. Slots past the class's own count, indices to absent or uncreated
// objects, and references the object refuses are each reported and left empty.
void link(std::vector<Entry>& entries, LoadResult& res) {
    for (Entry& e : entries) {
        if (!e.obj) continue;
        const int n = e.obj->NumRefs();
        for (size_t i = 0; i < e.refs.size(); ++i) {
            const int32_t to = e.refs[i];
            if (to < 0) continue;
            const std::string ref = e.what + ": reference " + std::to_string(i);
            if (int(i) >= n) {
                res.errors.push_back(ref + " is beyond the class's references; ignored");
            } else if (size_t(to) >= entries.size() || !entries[size_t(to)].obj) {
                res.errors.push_back(ref + " names a missing object; not restored");
            } else if (e.obj->ReplaceReference(int(i), entries[size_t(to)].obj) != REF_SUCCEED) {
                res.errors.push_back(ref + " refused (wrong kind of object or a loop)");
            }
        }
    }
}

// Runs the callbacks that plug-ins registered during Load, after linking so that they see the
// restored references. An exception from one callback is reported and the remaining callbacks
// still run.
void post_load(ChunkReader& r, LoadResult& res) {
    for (auto& cb : r.take_callbacks()) {
        try {
            cb->proc(&r);
        } catch (...) {
            res.errors.push_back("a plug-in's post-load step failed");
        }
    }
}

}  // namespace

std::vector<uint8_t> save_scene(Scene& scene, const SceneTimes& times) {
    std::vector<ReferenceTarget*> all;
    std::map<ReferenceTarget*, int> index;
    collect(&scene, all, index);
    // Maps each item to its first name, so an item listed twice is saved once, under that name.
    std::map<ReferenceTarget*, const std::string*> roots;
    for (size_t i = 0; i < scene.size(); ++i)
        if (scene.item(i) && !roots.count(scene.item(i))) roots[scene.item(i)] = &scene.names()[i];

    ChunkWriter w;
    w.BeginChunk(kSceneChunk);
    w.BeginChunk(kHeaderChunk);
    ULONG nb = 0;
    w.Write(kMagic, sizeof kMagic, &nb);
    save_value(&w, kVersion);
    w.EndChunk();
    w.BeginChunk(kTimeChunk);
    save_value(&w, times.now);
    save_value(&w, times.start);
    save_value(&w, times.end);
    w.EndChunk();
    // Entries are written in collect's order, so each entry's position equals the number its
    // referrers store.
    for (ReferenceTarget* t : all) save_entry(w, t, index, roots.count(t) ? roots[t] : nullptr);
    w.EndChunk();
    return w.bytes();
}

LoadResult load_scene(const uint8_t* data, size_t size, Scene& scene, SceneTimes& times) {
    LoadResult res;
    // A file cut short keeps the objects that are whole: the outer chunk is
    // read up to the end of the data.
    std::vector<uint8_t> whole;
    // When the outer header claims more bytes than exist, a copy gets its length field rewritten
    // to the real size in little-endian order. For example, a claimed 5000 with 3000 bytes present
    // becomes 3000, so the reader sees a shorter outer chunk.
    if (size >= 6 && (data[0] | data[1] << 8) == kSceneChunk) {
        const uint32_t len = uint32_t(data[2]) | uint32_t(data[3]) << 8 | uint32_t(data[4]) << 16 | uint32_t(data[5]) << 24;
        if (len > size) {
            whole.assign(data, data + size);
            for (int i = 0; i < 4; ++i) whole[size_t(2 + i)] = uint8_t(size >> (8 * i));
            data = whole.data();
            res.errors.push_back("the file is cut short; reading what is there");
        }
    }
    ChunkReader r(data, size);
    if (r.OpenChunk() != IO_OK || r.CurChunkID() != kSceneChunk) {
        res.errors.push_back("not a scene file");
        return res;
    }
    char magic[8] = {};
    uint32_t version = 0;
    if (r.OpenChunk() != IO_OK || r.CurChunkID() != kHeaderChunk || load_value(&r, magic) != IO_OK ||
        std::memcmp(magic, kMagic, sizeof magic) != 0 || load_value(&r, version) != IO_OK || version != kVersion) {
        res.errors.push_back("not a scene file (bad header)");
        return res;
    }
    r.CloseChunk();
    // From here the data counts as a scene file, and the scene is cleared even if every entry
    // later fails.
    res.ok = true;
    scene.clear();

    std::vector<Entry> entries;
    Loader loader(r, res);
    IOResult io;
    while ((io = r.OpenChunk()) == IO_OK) {
        if (r.CurChunkID() == kTimeChunk) {
            SceneTimes t;
            if (load_value(&r, t.now) == IO_OK && load_value(&r, t.start) == IO_OK && load_value(&r, t.end) == IO_OK)
                times = t;
            else
                res.errors.push_back("truncated time record; times unchanged");
        } else if (r.CurChunkID() == kEntryChunk) {
            // Entries past kMaxEntries are not read, and an error is added.
            if (entries.size() < kMaxEntries) loader.entry(entries);
            else if (entries.size() == kMaxEntries) res.errors.push_back("too many objects; the rest skipped");
        }
        r.CloseChunk();
    }
    if (io == IO_ERROR) res.errors.push_back("malformed chunk header; the rest of the file skipped");

    // Every created object is held before any linking, so objects stay alive while references
    // between them are replaced.
    Holder holder;
    for (Entry& e : entries)
        if (e.obj) holder.hold(e.obj);
    // An object that could not be held (a plug-in refusing references) is
    // not linked either.
    for (Entry& e : entries)
        if (e.obj && e.obj->NumDependents() == 0) {
            e.obj->DeleteThis();
            e.obj = nullptr;
        }
    // Objects dropped above appear as missing here, so links to them are reported.
    link(entries, res);
    post_load(r, res);
    // Only objects with a root chunk enter the scene. Any other object survives only through
    // references from other objects.
    for (Entry& e : entries)
        if (e.obj && e.has_root && !scene.add(e.root, e.obj)) res.errors.push_back(e.what + ": could not be placed in the scene");
    return res;
}

std::string write_scene_file(const std::string& path, Scene& scene, const SceneTimes& times) {
    const std::vector<uint8_t> bytes = save_scene(scene, times);
    const std::string tmp = path + ".tmp";
    {
        // The stream is closed at the end of this block, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.good()) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return "cannot write " + path;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return ec ? "cannot replace " + path + " (" + ec.message() + ")" : "";
}

std::string read_scene_file(const std::string& path, Scene& scene, SceneTimes& times, LoadResult& result) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    result = load_scene(bytes.data(), bytes.size(), scene, times);
    // When ok is false, the load stopped at the header and the first error gives the reason.
    return result.ok ? "" : path + ": " + result.errors.front();
}

}  // namespace qvhost
