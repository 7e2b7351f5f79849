// What the small registration forms of auxiliary tables share (types of clients and
// suppliers, carriers, payment types and forms, CFOP, ICMS, ECF, municipalities,
// document types, banks), on the registration base form:
//   - the main dataset from a client data module, with the captions of its fields, and
//     the grid's columns;
//   - the register page without the inner tab area (only the data group shows);
//   - the print: an empty list says so; the register page prints the current row as a
//     record, the query page the list; the grid does not follow the dataset meanwhile and
//     the current row is the same afterwards;
//   - optionally, on closing after a change, the closing wait window for 200 ms and the
//     list read again;
//   - the checks of a save: a message, the focus on the field, and the save stops.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "formparts/CadastroControles.h"
#include "formparts/Relatorios.h"
#include "formparts/uRelCadastro.h"
#include "shell/base/uFormBase.h"

class TDMClientBase;
class TDBEdit;

// A field's caption, for the search list, the grid titles and the reports.
using TRotulo = std::pair<QString, QString>;

class TfCadTabela : public TfFormBase {
    Q_OBJECT
public:
    TfCadTabela(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                const QStringList& colunasGrid, const std::vector<TRotulo>& rotulos = {});

    // The dataset `cdsName` of a client data module, made on first use with that statement.
    static TClientDataSet* DataSetCadastro(TDMClientBase* modulo, const QString& cdsName, const QString& sql);

    // Closing after a change shows the closing wait window and reads the list again.
    bool bRecarregaAoFechar = false;
    // The statement the list is read with when the form shows it or reads it again
    // (empty: the dataset's own).
    QString sSqlLista;

    // ---- building the register page
    TDBCheckBoxSN* AddCheck(const QString& fieldName, const QString& caption);
    TDBComboValores* AddValores(const QString& fieldName, const QString& label,
                                const std::vector<std::pair<QString, QString>>& valores);
    TDBComboLookup* AddLookup(const QString& fieldName, const QString& label, TClientDataSet* lista,
                              const QString& campoChave, const QString& campoTexto);
    TDBMemo* AddMemo(const QString& fieldName, const QString& label);

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;

protected:
    // Reads the list again (sSqlLista when set), keeping no filter.
    virtual void RecarregaLista();
    // Writes what the bound edits and memos hold into the row (before the checks of a save).
    void GravaPendentes();
    // Stops the save (or any action) with the message and the focus on `foco`.
    [[noreturn]] void Recusa(const QString& mensagem, QWidget* foco = nullptr);
    // The print of every form: an empty list says so; else `imprime(ficha)`, ficha true on the
    // register page.
    void ImprimeCadastro(const std::function<void(bool ficha)>& imprime);
    // The print through a list report that also prints one record: on the register page the
    // current row loaded by `seleciona(ID)` (nothing loaded: the message above), else the list.
    // The report is the one registered under its class name `classe`.
    void ImprimeRel(const QString& classe, const std::function<bool(int)>& seleciona)
    {
        ImprimeCadastro([&](bool ficha) {
            if (auto rel = Relatorios::Cria<TfRelCadastro>(classe, this)) ImprimeRelCadastro(*rel, ficha, seleciona);
        });
    }
    void ImprimeRelCadastro(TfRelCadastro& rel, bool ficha, const std::function<bool(int)>& seleciona);
    // A report with a layout of its own for the record: `layoutFicha` after `seleciona(ID)`
    // on the register page, else `layoutLista` over the form's rows through the data source named `lista`.
    void ImprimeRelLayouts(const QString& classe, const QString& layoutFicha, const QString& layoutLista, const QString& lista,
                           const std::function<bool(int)>& seleciona)
    {
        ImprimeCadastro([&](bool ficha) {
            auto rel = Relatorios::Cria(classe, this);
            if (rel) ImprimeLayout(*rel, ficha ? layoutFicha : layoutLista, ficha ? nullptr : rel->Fonte(lista), seleciona);
        });
    }
    void ImprimeLayout(TfFormBaseRelatorio& rel, const QString& layout, TRLDataSource* lista,
                       const std::function<bool(int)>& seleciona);
    // The integer ID of the current row.
    int IDAtual();
    void AplicaRotulos();
    void OrdenaColunasGrid();

private:
    QStringList colunas_;
    std::vector<TRotulo> rotulos_;
};

// "Atenção... Nenhum registro a ser visualizado."
extern const QString kNenhumRegistroVisualizar;
