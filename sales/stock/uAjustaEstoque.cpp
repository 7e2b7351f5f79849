/*
 * Records stock adjustments: the user picks a product by ID, bar code or lookup, types the
 * quantity the stock should have and a reason, and saves. The ways of picking meet in DMClient's
 * cdsConsProduto, whose current row mostraProduto shows and the handlers read again. Saving checks
 * the record, reads the present stock under a lock and runs the base save inside one transaction;
 * produto_ and quantidade_ carry the values to GravaDependentes. Saved adjustments are not edited:
 * ac_alterarExecute only shows a notice.
 */
#include "sales/stock/uAjustaEstoque.h"

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "sales/stock/LeitorCodigoBarra.h"
#include "shell/base/DBControls.h"
#include "shell/uSenhaMaster.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace uajustaestoque {

const QString kNaoLocalizado = QStringLiteral("Atenção...\nCódigo do Produto não localizado.");


QString texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

}  // namespace uajustaestoque


TfAjustaEstoque::TfAjustaEstoque(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fAjustaEstoque"));
    setWindowTitle(QStringLiteral("Ajuste de Estoque"));
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsProdutoAjustaEstoque;
    DMClient->LocalizaProdutoAjusteEstoque(controles_estoque::Empresa());
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    TitulosGrade({{QStringLiteral("ID_PRODUTO"), QStringLiteral("Cód. Produto")}, {QStringLiteral("ID_USUARIO"), QStringLiteral("Cód. Usuário")},
                  {QStringLiteral("ESTOQUEANTERIOR"), QStringLiteral("Estoque Anterior")}, {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                  {QStringLiteral("DATA_ALT"), QStringLiteral("Dt. Alteração")}});
    // Called once for the structure already loaded and again on each structureChanged, so a change
    // of structure does not lose the column choice.
    auto colunas = [this, ds] {
        GridColunas({QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ID_USUARIO"),
                     QStringLiteral("ESTOQUEANTERIOR"), QStringLiteral("QUANTIDADE"), QStringLiteral("xDiferenca"),
                     QStringLiteral("DATA_ALT")});
        if (TField* f = ds->FindField(QStringLiteral("xDiferenca"))) {
            f->SetDisplayLabel(QStringLiteral("Diferença"));
            f->SetDisplayFormat(QStringLiteral("0.0"));
        }
    };
    connect(ds, &TClientDataSet::structureChanged, this, colunas);
    colunas();

    GroupBox1->setTitle(QStringLiteral("  Dados do Ajuste : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    edtIdProduto = AddCampo(QStringLiteral("ID_PRODUTO"), QStringLiteral("ID Produto"));
    auto* barra = new QHBoxLayout;
    // Not bound to a field of the adjustment, so the handlers fill and clear this edit and write
    // ID_PRODUTO themselves.
    edtCodigoBarra = new QLineEdit(GroupBox1);
    edtCodigoBarra->setObjectName(QStringLiteral("edtCodigoBarra"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), GroupBox1);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    barra->addWidget(edtCodigoBarra);
    barra->addWidget(bbLocalizaProduto);
    barra->addStretch();
    GroupBox1Layout->addRow(QStringLiteral("Código de Barra"), barra);
    edtQuantidade = AddCampo(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"));
    edtObs = AddCampo(QStringLiteral("OBS"), QStringLiteral("Observações"));

    auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    auto* painel = new QGroupBox(QStringLiteral("ABAIXO INFORMAÇÕES DO PRODUTO SELECIONADO"), pagCadastro);
    painel->setObjectName(QStringLiteral("gbProduto"));
    auto* f = new QFormLayout(painel);
    const auto rotulo = [painel](const char* nome) {
        auto* l = new QLabel(painel);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblProdutoID = rotulo("lblProdutoID");
    lblDescricaoCupom = rotulo("lblDescricaoCupom");
    lblDescricaoLonga = rotulo("lblDescricaoLonga");
    lblCodigoBarra = rotulo("lblCodigoBarra");
    lblFornecedor = rotulo("lblFornecedor");
    lblEstoqueMinimo = rotulo("lblEstoqueMinimo");
    // Read-only for the user, but its text is read back by edtQuantidadeExit to work out the
    // difference.
    edtEstoqueAtual = new QLineEdit(painel);
    edtEstoqueAtual->setObjectName(QStringLiteral("edtEstoqueAtual"));
    edtEstoqueAtual->setReadOnly(true);
    lblDiferenca = rotulo("lblDiferenca");
    lblDiferenca->setText(QStringLiteral("Calcula diferença de Estoque com o Ajuste  : 0"));
    f->addRow(QStringLiteral("ID"), lblProdutoID);
    f->addRow(QStringLiteral("Descrição Cupom"), lblDescricaoCupom);
    f->addRow(QStringLiteral("Descrição Longa"), lblDescricaoLonga);
    f->addRow(QStringLiteral("Código de Barra"), lblCodigoBarra);
    f->addRow(QStringLiteral("Fornecedor ( Nome Fantasia )"), lblFornecedor);
    f->addRow(QStringLiteral("Estoque Minimo"), lblEstoqueMinimo);
    f->addRow(QStringLiteral("Estoque Atual"), edtEstoqueAtual);
    f->addRow(lblDiferenca);
    cad->insertWidget(cad->indexOf(GroupBox1) + 1, painel);

    LigaTecla(edtIdProduto, Qt::Key_Return, [this] { edtIdProdutoEnter(); });
    LigaTecla(edtCodigoBarra, Qt::Key_Return, [this] { edtCodigoBarraEnter(); });
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(edtQuantidade, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtQuantidadeExit(); }); });
}

void TfAjustaEstoque::carregaLista()
{
    TClientDataSet* ds = DsPrinc();
    // The reload can move the current row, so its ID is kept and sought again. With no row the
    // value stays invalid and the Locate is skipped.
    const QVariant atual = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("ID")).Value() : QVariant();
    DMClient->LocalizaProdutoAjusteEstoque(controles_estoque::Empresa());
    if (atual.isValid()) ds->Locate(QStringLiteral("ID"), atual);
    AtualizaQuantidadeRegistros();
}

// condicao is joined into the SQL text and must hold exactly one ?, filled by valor after the
// company: ID 7 in company 2 runs "PE.ID_EMPRESA = ? and P.ID = ?" with 2 and 7. Typed text goes
// in through valor alone. The panel follows the result and is cleared when nothing is found.
bool TfAjustaEstoque::localiza(const QString& condicao, const QVariant& valor)
{
    const bool achou =
        DMClient->LocalizaProdutoEmpresa(SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and ") + condicao,
                                                     {controles_estoque::Empresa(), valor}));
    if (achou) mostraProduto();
    else limpaProduto();
    return achou;
}

// Expects the product as the current row of cdsConsProduto, left there by localiza or by
// EscolheProduto.
void TfAjustaEstoque::mostraProduto()
{
    TClientDataSet& p = *DMClient->cdsConsProduto;
    using uajustaestoque::texto;
    lblProdutoID->setText(texto(p, "ID"));
    lblDescricaoCupom->setText(texto(p, "DESCRICAOECF"));
    lblDescricaoLonga->setText(texto(p, "DESCRICAOLONGA"));
    lblCodigoBarra->setText(texto(p, "CODBAR"));
    lblFornecedor->setText(texto(p, "NOMEFANTASIA"));
    // Quantities as the office writes them: "10,50".
    auto quantidade = [&p](const char* campo) {
        // This format has no thousands separator, and must not get one: edtQuantidadeExit passes
        // the stock's text to LeQuantidade, which takes "1234,50" but refuses "1.234,50". A null
        // stays empty instead of showing 0.
        TField* f = p.FindField(QString::fromLatin1(campo));
        return f && !f->IsNull() ? FormatCurr(QStringLiteral("0.00"), f->AsMoney()) : QString();
    };
    lblEstoqueMinimo->setText(quantidade("ESTOQUEMIN"));
    edtEstoqueAtual->setText(quantidade("ESTOQUE"));
}

void TfAjustaEstoque::limpaProduto()
{
    for (QLabel* l : {lblProdutoID, lblDescricaoCupom, lblDescricaoLonga, lblCodigoBarra, lblFornecedor, lblEstoqueMinimo})
        l->clear();
    edtEstoqueAtual->clear();
}

void TfAjustaEstoque::edtIdProdutoEnter()
{
    const QString t = edtIdProduto->text().trimmed();
    if (t.isEmpty()) return;
    bool ok = false;
    const int id = t.toInt(&ok);
    // Text that is no integer stops at !ok, before any query. On success ID_PRODUTO is not written
    // here, because the number was typed in that field's own edit.
    if (!ok || !localiza(QStringLiteral("P.ID = ?"), id)) {
        AvisoEstoque(uajustaestoque::kNaoLocalizado);
        edtCodigoBarra->setFocus();
        return;
    }
    edtCodigoBarra->setText(uajustaestoque::texto(*DMClient->cdsConsProduto, "CODBAR"));
    edtQuantidade->setFocus();
}

void TfAjustaEstoque::edtCodigoBarraEnter()
{
    const QString t = edtCodigoBarra->text().trimmed();
    if (t.isEmpty()) return;
    if (!localiza(QStringLiteral("P.CODBAR = ?"), t)) {
        AvisoEstoque(QStringLiteral("Atenção.. código de barra do Produto não localizado."));
        edtIdProduto->setFocus();
        return;
    }
    // The bar code names the product only indirectly, so its ID goes into the record here, and
    // only in edit or insert; on a record merely viewed the search just fills the panel.
    TClientDataSet* ds = DsPrinc();
    if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
        ds->FieldByName(QStringLiteral("ID_PRODUTO")).SetAsInteger(DMClient->cdsConsProduto->FieldByName(QStringLiteral("ID")).AsInteger());
    edtQuantidade->setFocus();
}

void TfAjustaEstoque::bbLocalizaProdutoClick()
{
    const controles_estoque::TEscolhaProduto escolha = controles_estoque::EscolheProduto(this);
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (escolha != controles_estoque::TEscolhaProduto::Produto) {
        if (escolha == controles_estoque::TEscolhaProduto::Nenhum) edtCodigoBarra->clear();
        edtCodigoBarra->setFocus();
        return;
    }
    mostraProduto();
    edtCodigoBarra->setText(uajustaestoque::texto(p, "CODBAR"));
    TClientDataSet* ds = DsPrinc();
    if (controles_estoque::EmEdicao(ds))
        ds->FieldByName(QStringLiteral("ID_PRODUTO")).SetAsInteger(p.FieldByName(QStringLiteral("ID")).AsInteger());
    edtQuantidade->setFocus();
}

// The quantity is taken as the new stock level, not as a movement: 8 typed over a stock of "10,50"
// shows -2,5. Text that LeQuantidade refuses leaves its Money at zero, so an unreadable quantity
// is shown as 0 minus the stock.
void TfAjustaEstoque::edtQuantidadeExit()
{
    if (edtEstoqueAtual->text().trimmed().isEmpty()) edtEstoqueAtual->setText(QStringLiteral("0"));
    Money quantidade, atual;
    LeQuantidade(edtQuantidade->text(), quantidade);
    LeQuantidade(edtEstoqueAtual->text(), atual);
    lblDiferenca->setText(QStringLiteral("Calcula diferença de Estoque com o Ajuste : ")
                          + FormatCurr(QStringLiteral("0.0"), quantidade - atual));
}

void TfAjustaEstoque::FormShow()
{
    TfFormBase::FormShow();
    ac_alterar->setVisible(false);
    carregaLista();
}

void TfAjustaEstoque::ac_incluirUpdat()
{
    TfFormBase::ac_incluirUpdat();
    ac_alterar->setEnabled(false);
}

// Does not call the base, so the record does not enter edit through this action.
void TfAjustaEstoque::ac_alterarExecute()
{
    AvisoEstoque(QStringLiteral("Atenção...\nUm ajuste gravado não pode ser alterado: para corrigir o estoque, faça um novo ajuste."));
}

void TfAjustaEstoque::bbLocalizarClick()
{
    TfFormBase::bbLocalizarClick();
    carregaLista();
}

void TfAjustaEstoque::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DsPrinc()->FieldByName(QStringLiteral("QUANTIDADE")).SetAsMoney(Money());
    // The bar code and the panel are not bound to the record and would otherwise still show the
    // product looked at before.
    edtCodigoBarra->clear();
    limpaProduto();
    edtIdProduto->setFocus();
}

void TfAjustaEstoque::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // Asked after the check for a record, so no password is typed for an empty list; a refusal
    // ends the deletion before the base is reached.
    if (!SenhaMasterConfirmada(this)) return;
    TfFormBase::ac_excluirExecute();
}

void TfAjustaEstoque::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    TClientDataSet* ds = DsPrinc();
    if (!NaPaginaCadastro() || !ds->Active() || ds->IsEmpty()) return;
    const TField& p = ds->FieldByName(QStringLiteral("ID_PRODUTO"));
    if (p.IsNull()) return;
    // The product's details are read anew from its ID: the panel shows the stock of today, while
    // ESTOQUEANTERIOR has the stock at the time of the adjustment.
    if (localiza(QStringLiteral("P.ID = ?"), p.AsInteger()))
        edtCodigoBarra->setText(uajustaestoque::texto(*DMClient->cdsConsProduto, "CODBAR"));
    else
        AvisoEstoque(uajustaestoque::kNaoLocalizado);
}

void TfAjustaEstoque::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    // Only a new adjustment is saved: a record read back never sets the stock again.
    if (ds->State() != TDataSetState::dsInsert) {
        if (ds->State() == TDataSetState::dsEdit) ac_cancelarExecute();
        return;
    }
    // The checks below read the record's fields and not the bound edits, so what was typed has to
    // be in the record first.
    UpdateRecordOf(this, ds);
    const TField& idCampo = ds->FieldByName(QStringLiteral("ID_PRODUTO"));
    const int idProduto = idCampo.IsNull() ? 0 : idCampo.AsInteger();
    // Searched again even if a handler already found it: an ID typed without Enter has not been
    // looked up, and the panel must show the product being saved.
    if (!localiza(QStringLiteral("P.ID = ?"), idProduto)) {
        AvisoEstoque(uajustaestoque::kNaoLocalizado);
        edtCodigoBarra->setFocus();
        return;
    }
    edtCodigoBarra->setText(uajustaestoque::texto(*DMClient->cdsConsProduto, "CODBAR"));
    if (edtEstoqueAtual->text().trimmed().isEmpty()) edtEstoqueAtual->setText(QStringLiteral("0"));
    if (idProduto < 0) {
        AvisoEstoque(QStringLiteral("Atenção...\nÉ necessário informar o ID do Produto."));
        edtIdProduto->setFocus();
        return;
    }
    const TField& qtd = ds->FieldByName(QStringLiteral("QUANTIDADE"));
    // Null counts as 0, which passes: an adjustment to zero stock is allowed, and only values
    // below it are refused.
    const Money quantidade = qtd.IsNull() ? Money() : qtd.AsMoney();
    if (quantidade < Money()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNão é permitido Quantidade menor que zero ( 0 )."));
        edtQuantidade->setFocus();
        return;
    }
    if (ds->FieldByName(QStringLiteral("OBS")).AsString().trimmed().isEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nDescreva o ocorrido para ser ter feito o ajuste."));
        edtObs->setFocus();
        return;
    }
    // The record, its audit row and the new stock in one transaction; the stock before is
    // the one in the database, read under a lock inside it.
    TTransacao transacao(DMServer);
    // The lock holds the row until the transaction ends, so another station cannot change the
    // stock between this reading and the update. The cast brings the number as text, which is what
    // Money::parse takes below.
    const QVariant anterior = DMClient->ConsultaValor(
        QStringLiteral("select cast(coalesce(ESTOQUE, 0) as varchar(30)) from PRODUTOESTOQUE "
                       "where ID_PRODUTO = ? and ID_EMPRESA = ? with lock"),
        {idProduto, controles_estoque::Empresa()}, QStringLiteral("Ajuste de Estoque - Estoque Anterior"));
    // coalesce already turns a null stock into 0, so a null here does not mean an unset stock but
    // that no row came back for this product and company. The return comes before Commit and
    // leaves the record in insert.
    if (!anterior.isValid() || anterior.isNull()) {
        AvisoEstoque(uajustaestoque::kNaoLocalizado);
        return;
    }
    // The stock on the screen may be old: with "10,50" shown and 9 in the locked row, 9 is stored.
    ds->FieldByName(QStringLiteral("ESTOQUEANTERIOR")).SetAsMoney(Money::parse(anterior.toString()));
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // Must be set before the base save, as GravaDependentes reads these members and not the
    // record.
    produto_ = idProduto;
    quantidade_ = quantidade;
    TfFormBase::ac_salvarExecute();
    try {
        transacao.Commit();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), e.message());
    }
    // Its ESTOQUE was read before the adjustment, so the dataset is closed and the next search
    // reads it again.
    DMClient->cdsConsProduto->Close();
    edtCodigoBarra->clear();
    carregaLista();
}

// Depends on produto_ and quantidade_ from ac_salvarExecute, and on running while its transaction
// is open, so that the stock change is committed with the record. The company comes from the same
// call as in the locked reading there.
bool TfAjustaEstoque::GravaDependentes()
{
    return DMClient->AjustaEstoque(produto_, controles_estoque::Empresa(), quantidade_);
}
