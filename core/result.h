// TResult: what an operation of core gives back when it can be refused,
// exactly one of its value or why not. Core's one way to fail above the
// file layer: the file layer says how it failed with a Status (core/env.h),
// everything above it with a TResult, and nothing the user can mend is
// ever thrown.

#ifndef DOVRIN_CORE_RESULT_H_
#define DOVRIN_CORE_RESULT_H_

#include <utility>
#include <variant>

namespace dovrin {

template <class T, class E>
class TResult {
 public:
  explicit TResult(T value)
      : value_(std::in_place_index<0>, std::move(value)) {}
  explicit TResult(E error)
      : value_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return value_.index() == 0; }
  // The value; only when ok().
  const T& value() const { return std::get<0>(value_); }
  T& value() { return std::get<0>(value_); }
  // Why not; only when !ok().
  const E& error() const { return std::get<1>(value_); }
  E& error() { return std::get<1>(value_); }

 private:
  std::variant<T, E> value_;
};

}  // namespace dovrin

#endif  // DOVRIN_CORE_RESULT_H_
