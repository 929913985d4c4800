#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brax::testing {

// The folders of src/ from the bottom layer to the top, as the "Layers" block
// of docs/architecture.md lists them (its lines that start with "src/").
std::vector<std::string> ReadLayerOrder(const std::filesystem::path& architecture_md);

// Every #include between top-level folders of `src` that does not point to a
// lower layer, one line each ("src/a/x.cpp: includes table/y.hpp (table is
// not below a)"). Quoted includes are resolved beside the including file
// first, then from `src`. A folder missing from the order is reported too.
std::vector<std::string> ClimbingIncludes(const std::filesystem::path& src,
                                          const std::vector<std::string>& order);

// The same for the libraries and programs that `cmake_file` declares with
// brax_library, brax_program and target_link_libraries: each one's folder is
// taken from its sources, and every project library it links must lie below.
std::vector<std::string> ClimbingLinks(const std::filesystem::path& cmake_file,
                                       const std::vector<std::string>& order);

}  // namespace brax::testing
