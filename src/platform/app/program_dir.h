#pragma once
#include <filesystem>

namespace platform {

/// The folder the running program's file is in (SDL's base path); empty where the system does
/// not say (Android, where the assets live inside the package).
std::filesystem::path programDir();

} // namespace platform
