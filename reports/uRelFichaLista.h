// The prints of a registration of people or companies (suppliers, salespeople, carriers):
// RLReport is the record print of the row the report data module loaded (its dataset
// `cdsFicha`), with the record title, the caption and value pairs and the count of rows;
// RLReportLista (landscape, its own system line rlSistema1) lists dsRelLista, which the
// opener binds to the registration's list, with the list title and columns.
#pragma once

#include <utility>
#include <vector>

#include "formparts/uFormBaseRelatorio.h"

class TfRelFichaLista : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    TfRelFichaLista(QObject* owner, const QString& nome, const QString& cdsFicha, const QString& tituloFicha,
                    const std::vector<TCampoFicha>& campos, const QString& tituloLista, const std::vector<TColunaRel>& colunas);
    TRLDataSource dsRelLista{QStringLiteral("dsRelLista")};
    TRLDataSource* Fonte(const QString& name) override
    {
        return dsRelLista.Name().compare(name, Qt::CaseInsensitive) == 0 ? &dsRelLista : TfFormBaseRelatorio::Fonte(name);
    }

    // The record of a company registration (suppliers, carriers): names, address, the city (the
    // joined municipality's NOME), documents, then the four phones in the order given
    // (captions and columns), on the last line.
    static std::vector<TCampoFicha> CamposEmpresa(const std::vector<std::pair<QString, QString>>& fones);
    // The list columns of a company registration.
    static std::vector<TColunaRel> ColunasEmpresa();
};
