// The Roza page and, after it, the perturbation and output pages.
#include "resources.h"

namespace roza {
namespace {
// One panel object, shared by every Roza whose parameters are open.
frame::TexturePanel g_panel(kPanelLayout);
}  // namespace

// Opens the coordinates page first, then the Roza page, then the perturbation and output pages
// when those references exist; EndEditParams closes them in the same order.
void Roza::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    if (auto* xyz = dynamic_cast<XYZGen*>(GetReference(0))) xyz->BeginEditParams(ip, flags, prev);
    g_panel.begin(ip, this, kParams);
    if (perturb()) perturb()->BeginEditParams(ip, flags, prev);
    if (ReferenceTarget* out = GetReference(ref_output())) out->BeginEditParams(ip, flags, prev);
}

void Roza::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    if (ReferenceTarget* xyz = GetReference(0)) xyz->EndEditParams(ip, flags, next);
    g_panel.end(ip);
    if (perturb()) perturb()->EndEditParams(ip, flags, next);
    if (ReferenceTarget* out = GetReference(ref_output())) out->EndEditParams(ip, flags, next);
}

}  // namespace roza
