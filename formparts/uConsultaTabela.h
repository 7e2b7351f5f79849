// What the lookups of registrations share (salespeople, suppliers, supplier types, banks), on
// the search-dialog base: the list of search fields with their columns, the choice of the
// query type by the field (code fields "igual", the others "que contenha a(s) palavra(s)"),
// the search through the dialog's routine with the typed text as a bound value, and the
// one way callers take the chosen row:
//
//     TfConsultaVendedor consulta(this);
//     if (auto v = consulta.Escolhe({"ID", "NOME"})) { ... (*v)["ID"] ... }
//
// Escolhe shows the dialog modally; a row chosen gives its fields; confirming an empty
// result says "Nenhum registro encontrado." and gives nothing, so the caller keeps its
// previous choice; leaving gives nothing. The result dataset is closed afterwards.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "shell/base/uFormBaseConsulta.h"

struct TCampoPesquisa {
    QString caption;
    QString coluna;         // as the routine's statement names it ("V.NOME")
    bool numerico = false;  // a number column ("igual" compares the number)
    bool codigo = false;    // a code field: choosing it preselects "igual"
    int tipoFixo = -1;      // the query type this field always searches with (-1: the chosen one)
};

class TfConsultaTabela : public TfFormBaseConsulta {
    Q_OBJECT
public:
    TfConsultaTabela(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                     std::vector<TCampoPesquisa> campos, int campoInicial, const QStringList& colunasGrid);

    // The search: the condition (" and ...", the value bound) and the searched column to
    // order by; true when rows came.
    std::function<bool(const SqlFragment& condicao, const QString& coluna)> Pesquisa;
    // The pause the progress-window program is given before the search (0: not started).
    int PausaEsperaMs = 0;

    const std::vector<TCampoPesquisa>& Campos() const { return campos_; }
    std::optional<QVariantMap> Escolhe(const QStringList& campos);

public Q_SLOTS:
    void bbLocalizarClick() override;
    void cbxCamposChange();

protected:
    void MostraColunas();

private:
    void limitaPesquisa();  // the search box takes what the chosen column holds
    std::vector<TCampoPesquisa> campos_;
    QStringList colunasGrid_;
};
