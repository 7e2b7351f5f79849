// Fiscal printers (landscape): the list, or one printer as a record (cdsRelECF).
#pragma once

#include "reports/uRelCadastro.h"

class TfRelECF : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelECF(QObject* owner = nullptr);
};
