#pragma once
// Owners of Firebird interface handles: each releases its handle exactly once.

#include <firebird/Interface.h>

#include <memory>

namespace quenlith {

// A status wrapper that raises Firebird::FbException on error; one per call site.
class FbStatus {
public:
    explicit FbStatus(Firebird::IMaster *master) : status_(master->getStatus()), wrapper_(status_) {}
    ~FbStatus() { status_->dispose(); }
    FbStatus(const FbStatus &) = delete;
    FbStatus &operator=(const FbStatus &) = delete;
    Firebird::ThrowStatusWrapper *get() { return &wrapper_; }

private:
    Firebird::IStatus *status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

namespace detail {
// Releasing must never throw; failures while releasing are dropped.
template <class T> void releaseQuietly(Firebird::IMaster *master, T *handle, void (*how)(T *, Firebird::CheckStatusWrapper *))
{
    Firebird::IStatus *status = master->getStatus();
    Firebird::CheckStatusWrapper wrapper(status);
    how(handle, &wrapper);
    status->dispose();
}
} // namespace detail

// A handle with a release action; movable, not copyable.
template <class T, void (*Release)(T *, Firebird::CheckStatusWrapper *)> class FbHandle {
public:
    FbHandle() = default;
    FbHandle(Firebird::IMaster *master, T *handle) : master_(master), handle_(handle) {}
    ~FbHandle() { reset(); }
    FbHandle(FbHandle &&other) noexcept : master_(other.master_), handle_(other.handle_) { other.handle_ = nullptr; }
    FbHandle &operator=(FbHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            master_ = other.master_;
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    FbHandle(const FbHandle &) = delete;
    FbHandle &operator=(const FbHandle &) = delete;

    T *get() const { return handle_; }
    T *operator->() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Gives up ownership after the handle was released by a successful call
    // (commit, detach, close), which also frees the interface.
    void forget() { handle_ = nullptr; }
    void reset()
    {
        if (handle_) {
            detail::releaseQuietly(master_, handle_, Release);
            handle_ = nullptr;
        }
    }

private:
    Firebird::IMaster *master_ = nullptr;
    T *handle_ = nullptr;
};

namespace detail {
inline void detachAttachment(Firebird::IAttachment *a, Firebird::CheckStatusWrapper *s)
{
    a->detach(s);
    if (s->getState() & Firebird::IStatus::STATE_ERRORS)
        a->release();
}
inline void rollbackTransaction(Firebird::ITransaction *t, Firebird::CheckStatusWrapper *s)
{
    t->rollback(s);
    if (s->getState() & Firebird::IStatus::STATE_ERRORS)
        t->release();
}
inline void freeStatement(Firebird::IStatement *st, Firebird::CheckStatusWrapper *s)
{
    st->free(s);
    if (s->getState() & Firebird::IStatus::STATE_ERRORS)
        st->release();
}
inline void closeResultSet(Firebird::IResultSet *r, Firebird::CheckStatusWrapper *s)
{
    r->close(s);
    if (s->getState() & Firebird::IStatus::STATE_ERRORS)
        r->release();
}
inline void releaseMetadata(Firebird::IMessageMetadata *m, Firebird::CheckStatusWrapper *) { m->release(); }
} // namespace detail

using FbAttachment = FbHandle<Firebird::IAttachment, detail::detachAttachment>;
// An uncommitted transaction is rolled back when its owner goes.
using FbTransaction = FbHandle<Firebird::ITransaction, detail::rollbackTransaction>;
using FbStatement = FbHandle<Firebird::IStatement, detail::freeStatement>;
using FbResultSet = FbHandle<Firebird::IResultSet, detail::closeResultSet>;
using FbMetadata = FbHandle<Firebird::IMessageMetadata, detail::releaseMetadata>;

} // namespace quenlith
