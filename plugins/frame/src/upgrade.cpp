/*
 * Upgrades a block after load. It records the saved block's entry descriptions, lets
 * ParamBlockPLCB rebuild the block, and then writes the table's defaults into every row that found
 * no matching saved entry.
 */
#include "frame/upgrade.h"

#include <vector>

namespace frame {
namespace {

bool is_scalar(ParamType t) { return t == TYPE_INT || t == TYPE_FLOAT; }

class TableUpgrade : public PostLoadCallback {
public:
    TableUpgrade(const Params& params, ReferenceMaker* maker, int which)
        : m_params(params), m_maker(maker), m_which(which) {}

    void proc(ILoad* iload) override {
        std::vector<ParamBlockDescID> saved;
        // The descriptions are read before the conversion replaces the block.
        auto* old = dynamic_cast<IParamBlock*>(m_maker->GetReference(m_which));
        for (int i = 0; old && i < old->NumParams(); ++i) saved.push_back(old->GetDesc(i));
        ParamBlockPLCB(&m_params.version_desc(), 1, &m_params.version_desc(), m_maker, m_which).proc(iload);
        auto* now = dynamic_cast<IParamBlock*>(m_maker->GetReference(m_which));
        // Without a new block, nothing was converted, and the values stay as saved.
        if (!now || now == old) return;
        for (int i = 0; i < m_params.count(); ++i)
            if (!carried(saved, i)) m_params.write_default(now, i);
    }

private:
    // Whether row i found its entry among the saved ones (same id, same
    // occurrence of the id, the same kind of value).
    bool carried(const std::vector<ParamBlockDescID>& saved, int i) const {
        const ParamDef& r = m_params.row(i);
        int n = 0;
        // n is the occurrence of the id: in the test table, rows 0 and 5 share id 0, so row 5 has
        // n = 1 and matches the second saved entry with id 0.
        for (int k = 0; k < i; ++k) n += m_params.row(k).id == r.id;
        for (const ParamBlockDescID& d : saved)
            if (d.id == r.id && n-- == 0) return is_scalar(d.type) == is_scalar(r.type);
        return false;
    }

    const Params& m_params;
    ReferenceMaker* m_maker;
    int m_which;
};

}  // namespace

void register_block_upgrade(ILoad* iload, const Params& params, ReferenceMaker* maker, int which) {
    // A null iload is ignored.
    if (!iload) return;
    try {
        iload->RegisterPostLoadCallback(new TableUpgrade(params, maker, which));
    } catch (...) {
        // Without memory the block stays as saved.
    }
}

}  // namespace frame
