#pragma once
// Random JSON values for property tests: numbers whole and fractional, texts from a
// given list (as values and as keys), null and true, and arrays and objects up to five
// levels deep, members in the order drawn. The same generator state gives the same value.

#include "native/json_writer.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tolvar::testing {

inline OrderedJson random_json(std::mt19937& random, const std::vector<std::string>& texts, int depth = 0) {
  switch (depth > 3 ? random() % 4 : random() % 6) {
    case 0: return OrderedJson(static_cast<std::int64_t>(random() % 2000) - 1000);
    case 1: return OrderedJson(static_cast<double>(random() % 100000) / 1000.0);
    case 2: return OrderedJson(texts[random() % texts.size()]);
    case 3: return random() % 2 ? OrderedJson(nullptr) : OrderedJson(true);
    case 4: {
      OrderedJson array = OrderedJson::array();
      for (unsigned n = random() % 4; n > 0; --n) array.push_back(random_json(random, texts, depth + 1));
      return array;
    }
    default: {
      OrderedJson object = OrderedJson::object();
      for (unsigned n = random() % 6; n > 0; --n) {
        object[texts[random() % texts.size()]] = random_json(random, texts, depth + 1);
      }
      return object;
    }
  }
}

}  // namespace tolvar::testing
