// The install directory: the registry value Directorio of the suite's key,
// read afresh at every call.

#include "quenlithfrm.h"

#include "os/registry.h"
#include "ui/message_boxes.h"

namespace quenlith {

QString Tfquenlith::diraplicacion()
{
    TRegistry registro(KEY_READ);
    registro.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registro.OpenKey(QStringLiteral("\\Software\\Brusk\\TeravonERP2017"), false)) {
        ShowMessage(QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Directorio"));
        return {};
    }
    return registro.ReadString(QStringLiteral("Directorio"));
}

} // namespace quenlith
