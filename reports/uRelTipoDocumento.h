// Document types of receivables and payables: the list, or one type as a record (cdsRelTipoDocumento).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelTipoDocumento : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelTipoDocumento(QObject* owner = nullptr);
};
