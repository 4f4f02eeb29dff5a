// The two faces of the link setup window TProtocol: the PC's own link settings, or the
// re-configuration of a controller's address and link settings.
#pragma once

namespace korvex::setup {

enum class LinkSetupMode { Pc, Controller };

}  // namespace korvex::setup
