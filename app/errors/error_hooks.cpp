// The error hooks: every provider of the window reports refused changes to
// ManejarError, every client dataset its failed posts, edits and deletes to
// ManejarClientError, and client datasets read 1000 rows at a time.

#include "quenlithfrm.h"

namespace quenlith {

void Tfquenlith::ConfigurarProviders(QObject *Owner)
{
    const QObjectList componentes = Owner->children(); // counted once
    for (QObject *componente : componentes) {
        if (!componente->children().isEmpty()) {
            ConfigurarProviders(componente);
            continue;
        }
        if (auto *proveedor = qobject_cast<TDataSetProvider *>(componente)) {
            proveedor->OnUpdateError = [this](QObject *Sender, TClientDataSet *DataSet, EUpdateError &E,
                                              TUpdateKind UpdateKind, TResolverResponse &Response) {
                ManejarError(Sender, DataSet, E, UpdateKind, Response);
            };
        } else if (auto *datos = qobject_cast<TClientDataSet *>(componente)) {
            datos->PacketRecords = 1000;
            const auto manejar = [this](TClientDataSet *DataSet, EDatabaseError &E, TDataAction &Action) {
                ManejarClientError(DataSet, E, Action);
            };
            datos->OnPostError = manejar;
            datos->OnEditError = manejar;
            datos->OnDeleteError = manejar;
        }
    }
}

void Tfquenlith::ManejarClientError(TClientDataSet *DataSet, EDatabaseError &E, TDataAction &Action)
{
    Action = daAbort;
    TResolverResponse respuesta = rrAbort; // read by nobody
    ManejarError(nullptr, DataSet, E, ukInsert, respuesta);
}

} // namespace quenlith
