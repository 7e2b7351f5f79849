// CFOP: the list of operation codes, or one code as a record (cdsRelCFOP).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelCFOP : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelCFOP(QObject* owner = nullptr);
};
