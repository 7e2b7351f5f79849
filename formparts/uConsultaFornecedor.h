// The supplier lookup: suppliers (shared by every company) into cdsConsFornecedor; callers
// read ID and NOMEFANTASIA.
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsultaFornecedor : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaFornecedor(QWidget* parent = nullptr);
};
