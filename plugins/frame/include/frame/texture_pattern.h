// The pattern every solid texture follows: references (coordinate
// generator, block, sub-maps, output filter, perturbation), sub-map switches,
// the lookup point, the output filters, the base chunk, and the one-page
// panel whose spinner drags and colour changes are "Param Change" undo steps.
#pragma once

#include "frame/perturb.h"
#include <vector>

#include "qvsdk/texture.h"

namespace frame {

struct TextureLayout {
    const Params* params;
    int num_maps;
    const char* const* slot_names;
    const int* switch_bits;  // per slot; null: a map counts whenever assigned
    DWORD flags_id;          // the block entry holding the switch bits
    Class_ID perturb_id;     // Class_ID() for a texture without perturbation
};

class PatternTexmap : public Texmap {
public:
    explicit PatternTexmap(const TextureLayout& layout);
    int ref_output() const { return 2 + m_layout.num_maps; }
    int ref_perturb() const { return 3 + m_layout.num_maps; }
    int NumRefs() override { return 4 + m_layout.num_maps; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) override;
    int NumSubTexmaps() override { return m_layout.num_maps; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    std::string GetSubTexmapSlotName(int i) override;
    std::string GetParameterName(int id) override { return m_layout.params->track_name(id); }
    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override;
    std::string SubAnimName(int i) override;

    IParamBlock* block() const { return m_pblock; }
    Perturb* perturb() const { return m_perturb; }
    // A texture with a choice of noise types (radio buttons) answers them.
    virtual int pattern_type() const { return 0; }
    virtual void set_pattern_type(int) {}
    DWORD layout_flags_id() const { return m_layout.flags_id; }
    int switch_bit(int slot) const { return m_layout.switch_bits ? m_layout.switch_bits[slot] : 0; }

protected:
    // Resets in place or makes the generator, output and perturbation, drops
    // every sub-map and writes the defaults.
    void reset_pattern();
    // The references of this texture cloned into c (empty map slots stay empty).
    void clone_refs_into(PatternTexmap* c, RemapDir& remap);
    // The slot's map when it is assigned and (with switches) switched on in flags.
    Texmap* active_map(int slot, int flags) const;
    // The coordinate generator's point divided by size.
    Point3 lookup(ShadeContext& sc, float size);
    AColor output(const AColor& c) { return m_out ? m_out->Filter(c) : c; }
    float output(float v) { return m_out ? m_out->Filter(v) : v; }
    Point3 output(const Point3& n) { return m_out ? m_out->Filter(n) : n; }
    // The base class's data in chunk 0x4000.
    IOResult save_base(ISave* isave);
    bool is_base_chunk(ILoad* iload) const;
    void register_block_upgrade(ILoad* iload);
    // Cached values are stale.
    virtual void invalidate() {}

private:
    const TextureLayout& m_layout;
    XYZGen* m_xyz = nullptr;
    IParamBlock* m_pblock = nullptr;
    std::vector<Texmap*> m_maps;
    TextureOutput* m_out = nullptr;
    Perturb* m_perturb = nullptr;
};

struct TexturePanelLayout {
    const DialogTemplate* dialog;
    const char* title;
    const int* switch_checks;  // per slot: the check box of its switch
    const int* map_buttons;    // per slot: the button showing the map's name
    int swap_button;           // swaps colour1 and colour2 (0: none)
    DWORD color1, color2;
    const int* type_radios;    // radio k chooses pattern type k + 1
    int num_types;
};

// The class-wide page of a texture class: spinners (shown as 1 - value where
// the row says so) and swatches from the table, switch check boxes, map
// names, the swap button and the type radios.
class TexturePanel {
public:
    explicit TexturePanel(const TexturePanelLayout& layout) : m_layout(layout) {}
    void begin(Interface* ip, PatternTexmap* tex, const Params& params);
    void end(Interface* ip);
    // Page procedure (the page's user data is the panel).
    static INT_PTR proc(HWND page, UINT msg, WPARAM w, LPARAM l);

private:
    void init(HWND page);
    void load_controls(HWND page);
    void on_spinner(HWND page, int id);
    void on_color(HWND page, int id);
    void on_command(HWND page, int id);

    const TexturePanelLayout& m_layout;
    const Params* m_params = nullptr;
    PatternTexmap* m_tex = nullptr;
    HWND m_page = nullptr;
};

}  // namespace frame
