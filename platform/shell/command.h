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
// A handler whose writers already produced the reply's JSON text returns JsonText
// (or Result<JsonText>, Result<JsonText, OrderedJson>): the bridge carries that text
// to the page as it stands, never parsing it into a tree and writing it again.
// A handler whose reply is a file's bytes returns ReplyBytes (or Result<ReplyBytes>):
// the page receives a Uint8Array, the bytes carried apart from the reply text
// (reply_bytes.h); callers without that channel receive one Base64 string.

#include "shell/args.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tolvar::shell {

class Context;

// A reply value already written as JSON text by the program's own writers: exactly
// one value in compact form (no white space outside strings), in UTF-8.
struct JsonText {
  std::string text;
};

// A reply that is bytes, not a JSON value (see reply_bytes.h).
struct ReplyBytes {
  std::string bytes;
};

// The largest argument text a call may carry unless its command declares its own
// limit (Program::max_argument_bytes); a larger one is refused before it is read.
inline constexpr std::size_t kMaxArgumentBytes = 64u * 1024u * 1024u;

// The bytes the bridge's envelope adds around a value. A JsonText whose buffer has
// this much room to spare is wrapped in place: a long reply is never copied again.
inline constexpr std::size_t kReplyEnvelopeBytes = 20;

// What the page receives: one value, or one error value (sentence or object).
using Reply = Result<OrderedJson, OrderedJson>;
// The same as the bridge carries it: the value's compact JSON text, or the error value.
using WireReply = Result<JsonText, OrderedJson>;

// A bytes reply as the bridge keeps it for the page.
using BytesReply = Result<ReplyBytes, OrderedJson>;

// The type-erased forms of a handler: context and the argument object. `Handler`
// gives the reply as a value tree (what tests and in-process callers read);
// `WireHandler` gives the value as text (what the bridge sends); `BytesHandler` gives
// a bytes reply's bytes themselves (what the bridge keeps for the page to fetch).
using Handler = std::function<Reply(Context&, const OrderedJson& args)>;
using WireHandler = std::function<WireReply(Context&, const OrderedJson& args)>;
using BytesHandler = std::function<BytesReply(Context&, const OrderedJson& args)>;

// Bytes as one Base64 string value: as a tree, and as reply text with the envelope's
// room kept (reply_text.h's base64_reply).
OrderedJson base64_value(std::string_view bytes);
JsonText base64_reply(std::string_view bytes);

// The value tree of a JSON text a handler wrote; a text that does not read as one
// JSON value is an abnormal end of that handler (the writers cannot produce one).
OrderedJson json_text_value(const JsonText& text);

enum class RunOn {
  MainLoop,  // one at a time on the main loop, in the order calls arrive
  TaskPool,  // on a worker of the task pool; the reply is sent from the main loop
};

namespace detail {

template <class R>
struct IsResult : std::false_type {};
template <class T, class E>
struct IsResult<Result<T, E>> : std::true_type {};

// Every reply form from any handler return type: `Out` is Reply, WireReply or, for a
// handler of bytes, BytesReply.
template <class Out>
using ValueOf = std::conditional_t<std::is_same_v<Out, Reply>, OrderedJson,
                                   std::conditional_t<std::is_same_v<Out, WireReply>, JsonText, ReplyBytes>>;
template <class Out>
ValueOf<Out> as_reply_value(ReplyBytes&& bytes) {
  if constexpr (std::is_same_v<Out, Reply>) return base64_value(bytes.bytes);
  else if constexpr (std::is_same_v<Out, WireReply>) return base64_reply(bytes.bytes);
  else return std::move(bytes);
}
template <class Out>
ValueOf<Out> as_reply_value(OrderedJson&& value) {
  if constexpr (std::is_same_v<Out, Reply>) return std::move(value);
  else return JsonText{write_json_compact(value)};
}
template <class Out>
ValueOf<Out> as_reply_value(JsonText&& text) {
  if constexpr (std::is_same_v<Out, WireReply>) return std::move(text);
  else return json_text_value(text);
}
template <class Out>
ValueOf<Out> as_reply_value(const JsonText& text) {
  return as_reply_value<Out>(JsonText(text));
}
template <class Out, class T>
ValueOf<Out> as_reply_value(T&& value) {
  return as_reply_value<Out>(OrderedJson(std::forward<T>(value)));
}

// The value type a handler's return type carries (T of Result<T, E>, else itself).
template <class R>
struct ValueType {
  using type = R;
};
template <class T, class E>
struct ValueType<Result<T, E>> {
  using type = T;
};
template <class R>
inline constexpr bool kRepliesBytes = std::is_same_v<typename ValueType<std::decay_t<R>>::type, ReplyBytes>;

template <class Out, class R>
Out to_reply(R&& result) {
  using D = std::decay_t<R>;
  if constexpr (std::is_same_v<D, Reply> || std::is_same_v<D, WireReply> || std::is_same_v<D, BytesReply>) {
    if (!result.ok()) return fail_with(std::forward<R>(result).error());
    return as_reply_value<Out>(std::forward<R>(result).value());
  } else if constexpr (IsResult<D>::value) {
    if (!result.ok()) return fail_with(OrderedJson(std::forward<R>(result).error()));
    if constexpr (std::is_same_v<D, Result<void, std::string>> || std::is_same_v<D, Result<void, OrderedJson>>) {
      return as_reply_value<Out>(OrderedJson(nullptr));
    } else {
      return as_reply_value<Out>(std::forward<R>(result).value());
    }
  } else {
    return as_reply_value<Out>(std::forward<R>(result));
  }
}

// How a parameter's argument is held until the handler runs: a copy of its own, except
// that a `const OrderedJson&` refers into the argument tree (JsonArgRef).
template <class A>
struct HeldArg {
  using type = std::decay_t<A>;
};
template <>
struct HeldArg<const OrderedJson&> {
  using type = JsonArgRef;
};

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(Context&, A...)> {
  using Return = R;
  using Args = std::tuple<typename HeldArg<A>::type...>;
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

// The handler of `fn` whose parameters after the context are read from `keys`, in
// one reply form (`Out` is Reply, WireReply or, for a handler of bytes, BytesReply).
template <class Out, class F, class... Keys>
std::function<Out(Context&, const OrderedJson&)> make_handler_as(std::string command, F fn, Keys... keys) {
  using Sig = detail::Signature<std::decay_t<F>>;
  using Args = typename Sig::Args;
  static_assert(std::tuple_size_v<Args> == sizeof...(Keys),
                "a command handler needs one argument key for each of its parameters after the context");
  std::array<std::string, sizeof...(Keys)> names{std::string(keys)...};
  return [command = std::move(command), fn = std::move(fn), names = std::move(names)](
             Context& ctx, const OrderedJson& json) -> Out {
    auto args = detail::read_all<Args>(json, command, names, std::make_index_sequence<sizeof...(Keys)>{});
    if (!args) return fail_with(OrderedJson(args.error()));
    return std::apply(
        [&](auto&&... a) -> Out {
          using R = typename Sig::Return;
          if constexpr (std::is_void_v<R>) {
            fn(ctx, std::move(a)...);
            return detail::as_reply_value<Out>(OrderedJson(nullptr));
          } else {
            return detail::to_reply<Out>(fn(ctx, std::move(a)...));
          }
        },
        std::move(args).value());
  };
}

template <class F, class... Keys>
Handler make_handler(std::string command, F fn, Keys... keys) {
  return make_handler_as<Reply>(std::move(command), std::move(fn), keys...);
}

template <class F, class... Keys>
WireHandler make_wire_handler(std::string command, F fn, Keys... keys) {
  return make_handler_as<WireReply>(std::move(command), std::move(fn), keys...);
}

// The bytes form of a handler that returns ReplyBytes; empty for any other handler.
template <class F, class... Keys>
BytesHandler make_bytes_handler(std::string command, F fn, Keys... keys) {
  if constexpr (detail::kRepliesBytes<typename detail::Signature<std::decay_t<F>>::Return>) {
    return make_handler_as<BytesReply>(std::move(command), std::move(fn), keys...);
  } else {
    return {};
  }
}

}  // namespace tolvar::shell
