#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "cli/plot_module.h"

namespace korvex::cli {

namespace {

// Beside the program in the build tree, in lib/korvex under its prefix once installed.
std::vector<std::filesystem::path> ModulePlaces() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {kPlotModuleName};
    const std::filesystem::path folder = exe.parent_path();
    return {folder / kPlotModuleName, folder.parent_path() / "lib" / "korvex" / kPlotModuleName};
}

}  // namespace

bool PaintPng(int width, int height, const std::vector<chart::DrawOp>& ops,
              std::vector<std::uint8_t>& png, std::string& error) {
    void* module = nullptr;
    for (const auto& place : ModulePlaces()) {
        module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        error = dlerror();
    }
    if (!module) return false;
    // The module stays loaded until the program ends: Qt Gui does not take being unloaded.
    const auto paint = reinterpret_cast<PaintPngFunction>(dlsym(module, kPaintPngSymbol));
    if (!paint) {
        error = dlerror();
        return false;
    }
    error.clear();
    return paint(width, height, &ops, &png);
}

}  // namespace korvex::cli
