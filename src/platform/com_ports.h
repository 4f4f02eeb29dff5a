// The COM ports of this machine: the serial devices Qt finds, with the user's overrides
// from the [ports] section of korvex.conf ("COM5 = /dev/pts/3").
#pragma once

#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "link/config_file.h"

namespace korvex::platform {

struct ComPortListing {
    link::ComPortTable Table;
    // Entries of the configuration that could not be used, one sentence each; nothing is
    // printed here, the caller shows them where the operator will see them.
    std::vector<std::string> Warnings;
};

// Reads korvex.conf from the configuration folder; the warnings include the lines of the
// file that could not be read, since a broken line in [ports] is a mapping that silently
// did not take.
ComPortListing ListComPorts();
ComPortListing ListComPorts(const link::ConfigFile& config);

}  // namespace korvex::platform
