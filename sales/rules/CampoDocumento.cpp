/*
 * Reads one dataset field as text, checking that a record exists before looking the field up.
 */
#include "sales/rules/CampoDocumento.h"

#include "platform/ClientDataSet.h"

namespace documento_venda {

QString texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->AsString() : QString();
}

}  // namespace documento_venda
