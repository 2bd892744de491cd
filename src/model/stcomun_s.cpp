/*
 * Holds the single model instance and resets it to its default member values.
 */
#include "model/stcomun_s.hpp"

namespace zk {

stcomun_s cm;

void reset_model() { cm = stcomun_s{}; }

}  // namespace zk
