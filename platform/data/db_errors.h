#pragma once
// Errors of the database layer and the answers its error events take.

#include "os/exceptions.h"

namespace quenlith {

// Any failure of the database layer: connecting, reading, a field, a post.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A change that the database refused while a provider applied cached changes.
class EUpdateError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// What a client dataset does after its post, edit or delete error event.
enum TDataAction { daFail, daAbort, daRetry };

// What a provider does after its update-error event: count the error and go
// on with the next change, or count it and stop the batch.
enum TResolverResponse { rrSkip, rrAbort };

// The kind of a pending change.
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// The prefix with which the database layer words an error the server reported.
inline const QString kServerErrorPrefix = QStringLiteral("SQL Server Error: ");

} // namespace quenlith
