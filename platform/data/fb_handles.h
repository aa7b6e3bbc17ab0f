#pragma once
// Owners of Firebird objects: each kind of object has one release action, run
// exactly once by its owner and never throwing.

#include <firebird/Interface.h>

namespace quenlith {

// An object with the release action of its kind; movable, not copyable.
template <class T, void (*Release)(Firebird::IMaster *, T *) noexcept> class FbHandle {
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
    void reset() noexcept
    {
        if (handle_) {
            Release(master_, handle_);
            handle_ = nullptr;
        }
    }

private:
    Firebird::IMaster *master_ = nullptr;
    T *handle_ = nullptr;
};

namespace detail {
inline void DisposeStatus(Firebird::IMaster *, Firebird::IStatus *s) noexcept { s->dispose(); }
} // namespace detail

using FbStatusObject = FbHandle<Firebird::IStatus, detail::DisposeStatus>;

// The status of a call whose failure is looked at afterwards, never raised.
class FbQuietStatus {
public:
    explicit FbQuietStatus(Firebird::IMaster *master) : status_(master, master->getStatus()), wrapper_(status_.get()) {}
    Firebird::CheckStatusWrapper *get() { return &wrapper_; }
    bool failed() const { return wrapper_.getState() & Firebird::IStatus::STATE_ERRORS; }

private:
    FbStatusObject status_; // outlives the wrapper around it
    Firebird::CheckStatusWrapper wrapper_;
};

namespace detail {
// Ends the object's work on the server by `end`; when that fails (the server
// is gone) the interface is freed all the same, and the failure dropped.
template <class T, class End> void EndOrRelease(Firebird::IMaster *master, T *object, End end) noexcept
{
    FbQuietStatus status(master);
    end(object, status.get());
    if (status.failed())
        object->release();
}
inline void DetachAttachment(Firebird::IMaster *m, Firebird::IAttachment *a) noexcept
{
    EndOrRelease(m, a, [](auto *o, auto *s) { o->detach(s); });
}
inline void RollbackTransaction(Firebird::IMaster *m, Firebird::ITransaction *t) noexcept
{
    EndOrRelease(m, t, [](auto *o, auto *s) { o->rollback(s); });
}
inline void FreeStatement(Firebird::IMaster *m, Firebird::IStatement *st) noexcept
{
    EndOrRelease(m, st, [](auto *o, auto *s) { o->free(s); });
}
inline void CloseResultSet(Firebird::IMaster *m, Firebird::IResultSet *r) noexcept
{
    EndOrRelease(m, r, [](auto *o, auto *s) { o->close(s); });
}
inline void ReleaseMetadata(Firebird::IMaster *, Firebird::IMessageMetadata *md) noexcept { md->release(); }
inline void ReleaseProvider(Firebird::IMaster *, Firebird::IProvider *p) noexcept { p->release(); }
inline void DisposeBuilder(Firebird::IMaster *, Firebird::IXpbBuilder *b) noexcept { b->dispose(); }
} // namespace detail

// A database link, detached when its owner goes.
using FbAttachment = FbHandle<Firebird::IAttachment, detail::DetachAttachment>;
// An uncommitted transaction is rolled back when its owner goes.
using FbTransaction = FbHandle<Firebird::ITransaction, detail::RollbackTransaction>;
using FbStatement = FbHandle<Firebird::IStatement, detail::FreeStatement>;
using FbResultSet = FbHandle<Firebird::IResultSet, detail::CloseResultSet>;
using FbMetadata = FbHandle<Firebird::IMessageMetadata, detail::ReleaseMetadata>;
// The dispatcher through which databases are attached.
using FbProvider = FbHandle<Firebird::IProvider, detail::ReleaseProvider>;
// A parameter block being built (the attach parameters).
using FbXpbBuilder = FbHandle<Firebird::IXpbBuilder, detail::DisposeBuilder>;

} // namespace quenlith
