// The list print of a small registration table, which also prints one record: RLReport
// lists dsRel (the opener binds the registration's dataset) under the list title with
// its columns and the count of rows; Ficha() retitles it with the record title and binds
// dsRel to the record the report data module loaded (its dataset `cdsFicha`).
#pragma once

#include <vector>

#include "formparts/uFormBaseRelatorio.h"

class TfRelCadastro : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    TfRelCadastro(QObject* owner, const QString& nome, const QString& tituloLista, const QString& tituloFicha,
                  const QString& cdsFicha, const std::vector<TColunaRel>& colunas, bool paisagem = false);
    void Ficha();
    QString TituloLista() const { return tituloLista_; }
    QString TituloFicha() const { return tituloFicha_; }

private:
    QString tituloLista_, tituloFicha_, cdsFicha_;
};
