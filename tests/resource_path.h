// Where the benchmarks and the end-to-end tests find the program's panel
// resource and kelvara-sim: beside the running executable, in the build
// directory.
#pragma once

#include <filesystem>
#include <string>

// The directory of the running executable (the build directory).
inline std::filesystem::path ExecutableDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The panel resource of the source tree (the build directory sits inside it),
// or the copy beside the executable.
inline std::string KelvaraResourcePath() {
    for (const auto& candidate :
         {ExecutableDir() / "../ui/Kelvara.uir", ExecutableDir() / "Kelvara.uir"})
        if (std::filesystem::exists(candidate)) return candidate.string();
    return "Kelvara.uir";
}
