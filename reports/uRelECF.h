// Fiscal printers (landscape): the list, or one printer as a record (cdsRelECF).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelECF : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelECF(QObject* owner = nullptr);
};
