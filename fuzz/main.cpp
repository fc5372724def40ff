// All the targets as one libFuzzer program, which leaves options with two dashes to us.
//
//   vesk_fuzz --target=NAME [libFuzzer's options] [folders to fuzz in, or files to run]
//   vesk_fuzz --target=NAME --write-seeds=FOLDER

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <fmt/core.h>

#include "fuzz/chapter_mutator.h"
#include "fuzz/target.h"

namespace vesk::fuzz {
namespace {

const Target* chosen = nullptr;

std::optional<std::string_view> option(std::span<char*> arguments, std::string_view prefix) {
  for (const std::string_view argument : arguments) {
    if (argument.starts_with(prefix)) return argument.substr(prefix.size());
  }
  return std::nullopt;
}

const Target& choose_target(std::span<char*> arguments) {
  const auto found = std::ranges::find(targets(), option(arguments, "--target="), &Target::name);
  if (found != targets().end()) return **found;
  for (const Target* target : targets()) fmt::print(stderr, "usage: vesk_fuzz --target={} ...\n", target->name);
  std::exit(EXIT_FAILURE);
}

bool write_seeds(const Target& target, std::string_view folder) {
  int number = 0;
  return std::ranges::all_of(target.make_seeds(), [&](const Bytes& seed) {
    std::ofstream file(fmt::format("{}/seed-{}", folder, ++number), std::ios::binary);
    return (file << as_text(seed)).flush().good();
  });
}

}  // namespace
}  // namespace vesk::fuzz

using namespace vesk::fuzz;

extern "C" {

std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

int LLVMFuzzerInitialize(int* count, char*** values) {
  const std::span arguments(*values, *count);
  chosen = &choose_target(arguments);
  if (const auto folder = option(arguments, "--write-seeds=")) {
    std::exit(write_seeds(*chosen, *folder) ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  return 0;
}

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen->run({data, size});
  return 0;
}

std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
  // Few changes of bytes leave a chapter that gets as far as layout, but only they find what the grammar lacks.
  constexpr unsigned kOneByteChangeIn = 6;
  if (chosen == &kChapter && seed % kOneByteChangeIn != 0) {
    const std::string mutated = mutate_chapter(vesk::as_text({data, size}), seed);
    if (mutated.size() <= max_size) return std::ranges::copy(mutated, data).out - data;
  }
  return LLVMFuzzerMutate(data, size, max_size);
}

}  // extern "C"
