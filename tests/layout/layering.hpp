#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brax::testing {

// The folders of src/ from the bottom layer to the top, as the "Layers" block
// of docs/architecture.md lists them (its lines that start with "src/"), each
// as its path inside src ("screen", "backends/sdl").
std::vector<std::string> ReadLayerOrder(const std::filesystem::path& architecture_md);

// The folders of `src` that are layers, sorted: each top-level folder, or, for
// one that holds only folders (backends), each folder inside it.
std::vector<std::string> LayerFolders(const std::filesystem::path& src);

// Every #include between layers of `src` that does not point to a lower
// layer, one line each ("src/a/x.cpp: includes table/y.hpp (table is not
// below a)"). Layers inside one grouping folder (backends/sdl, backends/web)
// stand side by side: neither may use the other. Quoted includes are resolved
// beside the including file first, then from `src`. A folder missing from the
// order is reported too.
std::vector<std::string> ClimbingIncludes(const std::filesystem::path& src,
                                          const std::vector<std::string>& order);

// The same for the libraries and programs that `cmake_file` declares with
// brax_library, brax_program and target_link_libraries: each one's folder is
// taken from its sources, and every project library it links must lie below.
std::vector<std::string> ClimbingLinks(const std::filesystem::path& cmake_file,
                                       const std::vector<std::string>& order);

}  // namespace brax::testing
