// "Consulta Cupom Fiscal": finds a receipt of the current company, of either mode, by access
// key, number, client name or the client's CNPJ. The receipt form opens it to reference
// another receipt; the chosen receipt is the current row of DMClient->cdsCupomRel.
#pragma once

#include "shell/base/uFormBaseConsulta.h"

class TfConsCupomFiscal : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsCupomFiscal(QWidget* parent = nullptr);

    // The condition of the chosen field, query type and text (bound values), with the company.
    SqlFragment Condicao() const;

public Q_SLOTS:
    void bbLocalizarClick() override;

protected:
    // Enter in the search text only checks the field and the query type; "&Localizar" searches.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraColunas();
};
