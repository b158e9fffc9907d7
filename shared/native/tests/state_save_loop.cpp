// Saves a state document over and over until it is killed: the document's "counter"
// goes up by one with each save, and its size changes so that no two saves write
// the same number of bytes. Loads first, so every run goes on from where the last
// one was killed. Exits 2 when a load or a save fails.
#include "state_file_fixture.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: state_save_loop <folder>\n");
    return 2;
  }
  const auto state = tolvar::testing::sample_state_file(argv[1]);
  auto loaded = tolvar::load_state(state);
  if (!loaded) {
    std::fprintf(stderr, "load: %s\n", loaded.error().c_str());
    return 2;
  }
  std::int64_t counter = loaded->document ? (*loaded->document)["counter"].get<std::int64_t>() + 1 : 0;
  for (;; ++counter) {
    tolvar::Json doc = tolvar::Json::object();
    doc["counter"] = counter;
    doc["padding"] = std::string(static_cast<std::size_t>(40000 + (counter * 7919) % 160000), 'x');
    if (auto saved = tolvar::save_state(state, doc); !saved) {
      std::fprintf(stderr, "save %lld: %s\n", static_cast<long long>(counter), saved.error().c_str());
      return 2;
    }
  }
}
