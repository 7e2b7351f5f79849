// The client lookup window answered as the operator would: it finds the client `escolhido` of
// company 1 and closes confirmed or not as `confirma` says. Both are read each time the window
// opens, so a test may change them between clicks. Any other modal window gets 1.
#pragma once

#include <QDialog>
#include <functional>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "formparts/uConsultaCliente.h"

namespace korva::test {

inline std::function<int(QDialog*)> ConsultaClienteRespondida(const int& escolhido, const bool& confirma)
{
    return [&escolhido, &confirma](QDialog* d) {
        if (auto* c = qobject_cast<TfConsultaCliente*>(d)) {
            DMClient->LocalizaCliente(SqlFragment(" and C.ID = ? and C.ID_EMPRESA = 1", {escolhido}));
            c->Confirmou = confirma;
        }
        return 1;
    };
}

}  // namespace korva::test
