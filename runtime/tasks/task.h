#pragma once
// The coroutine type of procedures. A procedure is `orv::Proc Name()`; calling another procedure
// is `co_await Other();`, which runs it in the caller's task and resumes the caller when it
// returns. A Task starts only when awaited (or when startTask() runs it on a task of its own);
// destroying a Task that has not finished destroys its suspended frames: the callee a frame is
// suspended in goes before that frame's own locals, so locals go innermost procedure first.
//
// An exception escaping a procedure travels to the procedure that awaited it, as from a plain
// function call; one escaping the task's first procedure is reported and ends that task.
//
// GCC 12 destroys twice an aggregate built from a braced list inside a co_await expression
// (`co_await Form({...})` and `co_await Form(FormSpec{...})` free the FormSpec's texts twice; a
// class with constructors, such as QString, is not affected). A procedure or awaitable that takes
// an aggregate by value is called with a named object or a function's result; ui::message()
// refuses a braced list at compile time for that reason.

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace orv {

template <class T> class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation = std::noop_coroutine();
    std::exception_ptr failure;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> done) noexcept {
            return done.promise().continuation;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }
    void rethrowFailure() const {
        if (failure)
            std::rethrow_exception(failure);
    }
};

template <class T> struct Promise : PromiseBase {
    std::optional<T> result;
    Task<T> get_return_object() noexcept;
    template <class U> void return_value(U&& value) { result.emplace(std::forward<U>(value)); }
    T take() {
        rethrowFailure();
        return std::move(*result);
    }
};

template <> struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void take() const { rethrowFailure(); }
};

} // namespace detail

template <class T = void> class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return handle_ && handle_.done(); }

    // Awaiting runs the callee at once in the awaiting task (symmetric transfer: no stack growth
    // across calls) and gives its result, or rethrows what escaped it.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle callee;
            bool await_ready() const noexcept { return !callee || callee.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
                callee.promise().continuation = caller;
                return callee;
            }
            T await_resume() { return callee.promise().take(); }
        };
        return Awaiter{handle_};
    }

    // For the task runner: the frame to start and the place to read the outcome.
    Handle handle() const { return handle_; }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A procedure: it takes no arguments and answers through SharedResponse.
using Proc = Task<void>;

namespace detail {
template <class T> Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
} // namespace detail

} // namespace orv
