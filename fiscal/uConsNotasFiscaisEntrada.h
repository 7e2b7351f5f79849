// "Consulta Notas Fiscais de Entrada": picks a note of the current company and of the kind
// sTipoOperacao, to reference it. It reads its own list (cdsConsNotasFiscaisEntrada), so the
// invoice form's search page keeps its rows. The caller shows it modally, reads Confirmou and
// the current row of Lista().
#pragma once

#include "shell/base/uFormBaseConsulta.h"

class TfConsNotasFiscaisEntrada : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsNotasFiscaisEntrada(QWidget* parent = nullptr);

    QString sTipoOperacao = QStringLiteral("E");

    static TClientDataSet* Lista();

public Q_SLOTS:
    void bbLocalizarClick() override;
};
