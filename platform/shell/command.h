#pragma once
// A command handler is a plain function of the context and its typed arguments:
//
//   Result<std::string> greet(Context& ctx, std::string name);
//   program.command("greet", greet, "name");
//
// The keys after the handler name its arguments in order; each is read with
// read_arg (args.h) before the handler runs, and the first missing or unreadable
// key answers the argument error without running it. A handler returns a plain
// value, Result<T> (error: a sentence), Result<T, OrderedJson> (error: any JSON
// value, e.g. {code, message}), Status, or void; the reply is that one JSON value.

#include "shell/args.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tolvar::shell {

class Context;

// What the page receives: one value, or one error value (sentence or object).
using Reply = Result<OrderedJson, OrderedJson>;

// The type-erased form the bridge runs: context and the argument object.
using Handler = std::function<Reply(Context&, const OrderedJson& args)>;

enum class RunOn {
  MainLoop,  // one at a time on the main loop, in the order calls arrive
  TaskPool,  // on a worker of the task pool; the reply is sent from the main loop
};

namespace detail {

template <class R>
struct IsResult : std::false_type {};
template <class T, class E>
struct IsResult<Result<T, E>> : std::true_type {};

template <class T>
OrderedJson to_reply_value(T&& value) {
  return OrderedJson(std::forward<T>(value));
}

template <class R>
Reply to_reply(R&& result) {
  using D = std::decay_t<R>;
  if constexpr (std::is_same_v<D, Reply>) {
    return std::forward<R>(result);
  } else if constexpr (IsResult<D>::value) {
    if (!result.ok()) return fail_with(OrderedJson(std::forward<R>(result).error()));
    if constexpr (std::is_same_v<D, Result<void, std::string>> || std::is_same_v<D, Result<void, OrderedJson>>) {
      return OrderedJson(nullptr);
    } else {
      return to_reply_value(std::forward<R>(result).value());
    }
  } else {
    return to_reply_value(std::forward<R>(result));
  }
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(Context&, A...)> {
  using Return = R;
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class R, class... A>
struct Signature<R(Context&, A...)> : Signature<R (*)(Context&, A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(Context&, A...) const> : Signature<R (*)(Context&, A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(Context&, A...)> : Signature<R (*)(Context&, A...)> {};

template <class Args, std::size_t... I, class Keys>
Result<Args, std::string> read_all(const OrderedJson& json, std::string_view command, const Keys& keys,
                                   std::index_sequence<I...>) {
  (void)command;
  (void)keys;
  Args out;
  std::string error;
  // Reads key by key in declaration order and stops at the first failure.
  const bool ok = ([&] {
    auto value = read_key<std::tuple_element_t<I, Args>>(json, command, keys[I]);
    if (!value) {
      error = value.error();
      return false;
    }
    std::get<I>(out) = std::move(value).value();
    return true;
  }() && ...);
  if (!ok) return fail(error);
  return out;
}

}  // namespace detail

template <class F, class... Keys>
Handler make_handler(std::string command, F fn, Keys... keys) {
  using Sig = detail::Signature<std::decay_t<F>>;
  using Args = typename Sig::Args;
  static_assert(std::tuple_size_v<Args> == sizeof...(Keys),
                "a command handler needs one argument key for each of its parameters after the context");
  std::array<std::string, sizeof...(Keys)> names{std::string(keys)...};
  return [command = std::move(command), fn = std::move(fn), names = std::move(names)](
             Context& ctx, const OrderedJson& json) -> Reply {
    auto args = detail::read_all<Args>(json, command, names, std::make_index_sequence<sizeof...(Keys)>{});
    if (!args) return fail_with(OrderedJson(args.error()));
    return std::apply(
        [&](auto&&... a) -> Reply {
          using R = typename Sig::Return;
          if constexpr (std::is_void_v<R>) {
            fn(ctx, std::move(a)...);
            return OrderedJson(nullptr);
          } else {
            return detail::to_reply(fn(ctx, std::move(a)...));
          }
        },
        std::move(args).value());
  };
}

}  // namespace tolvar::shell
