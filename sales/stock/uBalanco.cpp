/*
 * Keeps a stock count on screen and in the database: the header comes from cdsBalanco, its lines
 * from cdsBalancoItemRel. A scan runs from the bar-code box through leitor_ to InserirProduto,
 * which commits the line, reloads the lines and sums them again; the consignment import feeds the
 * same box and quantity label. CarregaItens has to run before SubTotalizaBalanco, because the
 * totals are summed from the loaded lines and not by a query. The VALIDADO mark of the current
 * header row decides what may still be changed, and habilita and imagemValidada bring the controls
 * in line with it after each action.
 */
#include "sales/stock/uBalanco.h"

#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "sales/stock/LeitorCodigoBarra.h"
#include "shell/base/DBControls.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace ubalanco {

// Shared refusal text for scanning, product search, line deletion, consignment import and editing.
// Closing and deleting a whole count pass their own wording to recusaFechado.
const QString kFechado = QStringLiteral("Atenção...\nBalanço válidado, não pode ser alterado.");

}  // namespace ubalanco

namespace ce = controles_estoque;


// Builds the entry page from top to bottom and connects its controls. The main dataset is selected
// and bound first, since the fields, the status marks and the closed check all read from it.
TfBalanco::TfBalanco(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fBalanco"));
    setWindowTitle(QStringLiteral("Balanço"));
    // DMClient is dereferenced from the next line on, so a missing data module stops the form here
    // instead of at a null pointer.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsBalanco;
    DMClient->SelecionaBalancoEmpresa(ce::Empresa());
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    // Run once now and again at each structureChanged: the caption is set on the field object, so
    // fields that are built again need it again. FindField lets the form work when xFechado is not
    // among them.
    auto colunas = [this, ds] {
        GridColunas({QStringLiteral("IDBALANCO"), QStringLiteral("DATA"), QStringLiteral("TOTALPRCUSTO"),
                     QStringLiteral("TOTALPRVENDA"), QStringLiteral("xFechado")});
        if (TField* f = ds->FindField(QStringLiteral("xFechado"))) f->SetDisplayLabel(QStringLiteral("Balanço Fechado"));
    };
    connect(ds, &TClientDataSet::structureChanged, this, colunas);
    colunas();
    ac_exportacao->setVisible(false);

    // Header.
    GroupBox1->setTitle(QStringLiteral("  Dados do  Balanço : "));
    edtIDBalanco = AddCampo(QStringLiteral("IDBALANCO"), QStringLiteral("ID"), true);
    edtIDBalanco->setFocusPolicy(Qt::NoFocus);
    edtData = AddCampo(QStringLiteral("DATA"), QStringLiteral("Data"));
    edtObs = AddCampo(QStringLiteral("OBS"), QStringLiteral("Observações"));
    auto* status = new QHBoxLayout;
    ce::CriaMarcas(GroupBox1, ImageValidadorOK, ImageValidadorNao);
    ImageValidadorOK->setToolTip(QStringLiteral("Balanço Fechado."));
    ImageValidadorNao->setToolTip(QStringLiteral("Balanço Aberto."));
    lblDataHoraFechamento = ce::Rotulo(GroupBox1, "lblDataHoraFechamento");
    status->addWidget(ImageValidadorOK);
    status->addWidget(ImageValidadorNao);
    status->addSpacing(20);
    status->addWidget(new QLabel(QStringLiteral("Data/Hora do Fechamento :"), GroupBox1));
    status->addWidget(lblDataHoraFechamento);
    status->addStretch();
    GroupBox1Layout->addRow(QStringLiteral("| Status Balanço |"), status);

    auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    // Position just below the header box. Each insertion uses pos and then advances it, so the
    // bands keep the order in which they are created: with GroupBox1 at 0, the consignment box
    // goes to 1, the scanning band to 2, the lines to 3 and the totals to 4.
    int pos = cad->indexOf(GroupBox1) + 1;

    // Consignment import.
    gbConsignado = new QGroupBox(pagCadastro);
    gbConsignado->setObjectName(QStringLiteral("gbConsignado"));
    auto* consig = new QHBoxLayout(gbConsignado);
    edtIdConsignado = new QLineEdit(gbConsignado);
    edtIdConsignado->setObjectName(QStringLiteral("edtIdConsignado"));
    edtIdConsignado->setMaximumWidth(90);
    bbImportarConsignado = new QPushButton(QStringLiteral("Importar Consignado"), gbConsignado);
    bbImportarConsignado->setObjectName(QStringLiteral("bbImportarConsignado"));
    lblTotalConsigPecas = ce::Rotulo(gbConsignado, "lblTotalConsigPecas", QStringLiteral("0.0"));
    lblTotalConsigValor = ce::Rotulo(gbConsignado, "lblTotalConsigValor", ce::Reais(Money()));
    consig->addWidget(new QLabel(QStringLiteral("Id - Consignado"), gbConsignado));
    consig->addWidget(edtIdConsignado);
    consig->addWidget(bbImportarConsignado);
    consig->addSpacing(20);
    consig->addWidget(new QLabel(QStringLiteral("Total Consignado : "), gbConsignado));
    consig->addWidget(lblTotalConsigPecas);
    consig->addWidget(lblTotalConsigValor);
    consig->addStretch();
    cad->insertWidget(pos++, gbConsignado);

    // Scanning band.
    PanelScaner = new QGroupBox(pagCadastro);
    PanelScaner->setObjectName(QStringLiteral("PanelScaner"));
    auto* band = new QVBoxLayout(PanelScaner);
    band->addWidget(new QLabel(QStringLiteral("(Para altear a quantidade digite o valor no campo código de barra e aperto a tecla "
                                              "INSERT do teclado)"),
                               PanelScaner));
    auto* linha = new QHBoxLayout;
    EdtCodigoBarra = new QLineEdit(PanelScaner);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), PanelScaner);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    lblQuantidade = ce::Rotulo(PanelScaner, "lblQuantidade", QStringLiteral("1"));
    lblInfoProduto = ce::Rotulo(PanelScaner, "lblInfoProduto");
    linha->addWidget(new QLabel(QStringLiteral("Código de Barra"), PanelScaner));
    linha->addWidget(EdtCodigoBarra);
    linha->addWidget(bbLocalizaProduto);
    linha->addWidget(new QLabel(QStringLiteral("Qtd."), PanelScaner));
    linha->addWidget(lblQuantidade);
    linha->addSpacing(20);
    linha->addWidget(lblInfoProduto, 1);
    band->addLayout(linha);
    cad->insertWidget(pos++, PanelScaner);
    leitor_ = new TLeitorCodigoBarra(EdtCodigoBarra, this);
    // The message for a closed count is shown inside recusaFechado, so Permitido only has to
    // answer false.
    leitor_->Permitido = [this] { return !recusaFechado(ubalanco::kFechado); };
    leitor_->AoConfirmar = [this] { InserirProduto(); };
    leitor_->AoInserir = [this] { QuantidadeInsert(); };

    // The lines.
    auto* gbItens = new QGroupBox(QStringLiteral("  Produtos Lançados :   (para excluir um produto já lançado, selecione o registro e "
                                                 "aperte DELETE no teclado)"),
                                  pagCadastro);
    auto* itens = new QVBoxLayout(gbItens);
    // The grid shows the same dataset that SubTotalizaBalanco walks and GridItensDelete reads, so
    // its selected row is the line that a deletion acts on.
    GridItens = ce::GradeItens(gbItens, "GridItens", DMClient->cdsBalancoItemRel,
                               {QStringLiteral("ID_PRODUTO"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"),
                                QStringLiteral("QUANTIDADE"), QStringLiteral("PRECOCUSTO"), QStringLiteral("xSubTotal"),
                                QStringLiteral("ESTOQUEDIA"), QStringLiteral("xDiferencaQtd")},
                               {{"xSubTotal", "Sub-Total"}, {"ESTOQUEDIA", "Estoque Dia"}, {"xDiferencaQtd", "Diferença Qtd."}},
                               [this] { GridItensDelete(); });
    itens->addWidget(GridItens);
    // The stretch of 1 gives the spare height of the page to the lines; the other bands are
    // inserted here without one.
    cad->insertWidget(pos++, gbItens, 1);

    // Totals.
    auto* totais = new QHBoxLayout;
    lblTotalPrVenda = ce::Rotulo(pagCadastro, "lblTotalPrVenda");
    lblTotalPrCusto = ce::Rotulo(pagCadastro, "lblTotalPrCusto");
    lblTotalPecas = ce::Rotulo(pagCadastro, "lblTotalPecas");
    sbFecharBalanco = new QPushButton(QStringLiteral(" Fechar Balanço - F12"), pagCadastro);
    sbFecharBalanco->setObjectName(QStringLiteral("sbFecharBalanco"));
    totais->addWidget(new QLabel(QStringLiteral("Total Pr.Venda"), pagCadastro));
    totais->addWidget(lblTotalPrVenda);
    totais->addSpacing(16);
    totais->addWidget(new QLabel(QStringLiteral("Total Pr.Custo"), pagCadastro));
    totais->addWidget(lblTotalPrCusto);
    totais->addSpacing(16);
    totais->addWidget(new QLabel(QStringLiteral("Total Quantidade Peças"), pagCadastro));
    totais->addWidget(lblTotalPecas);
    totais->addStretch();
    totais->addWidget(sbFecharBalanco);
    cad->insertLayout(pos++, totais);

    // The method pointer is captured by value, because the connection outlives this constructor's
    // locals. The clicks go through RunHandler instead of calling the method directly.
    const auto liga = [this](QPushButton* b, void (TfBalanco::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(bbImportarConsignado, &TfBalanco::bbImportarConsignadoClick);
    liga(bbLocalizaProduto, &TfBalanco::bbLocalizaProdutoClick);
    liga(sbFecharBalanco, &TfBalanco::sbFecharBalancoClick);
    // Leaving the date goes to the observations, and these to the bar code.
    setTabOrder(edtData, edtObs);
    setTabOrder(edtObs, EdtCodigoBarra);
    // No count is being edited yet; ac_incluirExecute and ac_alterarExecute enable the inputs.
    habilita(false);
    imagemValidada();
}

int TfBalanco::IDBalanco() const { return ce::ChaveAtual(DsPrinc(), QStringLiteral("IDBALANCO")); }

// Answers from the header row as it was loaded, so a closing done elsewhere is not seen until the
// rows are selected again. InserirProduto therefore tests the mark once more in the database.
bool TfBalanco::Fechado() const { return ce::Marcado(DsPrinc(), QStringLiteral("VALIDADO")); }

// True means refused and already explained to the user, so callers just return.
bool TfBalanco::recusaFechado(const QString& texto) const
{
    if (!Fechado()) return false;
    AvisoEstoque(texto);
    return true;
}

// Covers the header, consignment and scanning boxes only. The grid and the closing button stay
// enabled, which is why GridItensDelete and sbFecharBalancoClick make their own closed check.
void TfBalanco::habilita(bool on)
{
    GroupBox1->setEnabled(on);
    gbConsignado->setEnabled(on);
    PanelScaner->setEnabled(on);
}

// Has to be called again whenever the current row or its mark changes, since nothing here follows
// the dataset by itself. For an open count the text stays empty, which also wipes the closing time
// of a count shown before.
void TfBalanco::imagemValidada()
{
    const bool fechado = Fechado();
    ImageValidadorOK->setVisible(fechado);
    ImageValidadorNao->setVisible(!fechado);
    sbFecharBalanco->setVisible(!fechado);
    TClientDataSet* ds = DsPrinc();
    QString quando;
    if (fechado) {
        const TField& d = ds->FieldByName(QStringLiteral("DATA_VALIDACAO"));
        const TField& h = ds->FieldByName(QStringLiteral("HORA_VALIDACAO"));
        quando = d.AsDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + h.AsString();
    }
    lblDataHoraFechamento->setText(quando);
}

// Takes the count from the current header row, so the header dataset must already stand on the
// wanted count.
void TfBalanco::CarregaItens() { DMClient->SelecionaBalancoItem(IDBalanco()); }

// Adds up the lines that are loaded now; an inactive line dataset gives zero totals. Two pieces
// sold at 10.00 and three at 4.50 give a sale total of 33.50 and 5.0 pieces.
void TfBalanco::SubTotalizaBalanco()
{
    TClientDataSet& linhas = *DMClient->cdsBalancoItemRel;
    Money pecas, venda, custo;
    int n = 0;
    if (linhas.Active()) {
        // The loop runs the cursor to the end of the dataset that the grid shows; the guard keeps
        // the user's selected line.
        TPosicaoPreservada posicao(linhas);
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            const Money q = ce::Valor(linhas, "QUANTIDADE");
            pecas += q;
            venda += q.mul(ce::Valor(linhas, "PRECOVENDA"));
            custo += q.mul(ce::Valor(linhas, "PRECOCUSTO"));
            // Counts lines, not pieces: a product with quantity 12 adds 1 here and 12 to pecas.
            ++n;
        }
    }
    // Only the sums are rounded. Three lines of 0.5 at 0.67 are 0.335 each and total 1.005, shown
    // as 1.01; rounding each line first would give 1.02.
    venda = venda.roundedHalfUp(2);
    custo = custo.roundedHalfUp(2);
    TClientDataSet* ds = DsPrinc();
    // The totals reach the header record only while it is being edited or inserted. When a count
    // is merely viewed, just the labels change.
    if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) {
        ds->FieldByName(QStringLiteral("TOTALPRVENDA")).SetAsMoney(venda);
        ds->FieldByName(QStringLiteral("TOTALPRCUSTO")).SetAsMoney(custo);
    }
    lblTotalPrVenda->setText(ce::Reais(venda));
    lblTotalPrCusto->setText(ce::Reais(custo));
    lblTotalPecas->setText(FormatCurr(QStringLiteral("0.0"), pecas));
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros Scaneados : ") + QString::number(n));
}

// Works from the bar-code box and the quantity label, so a caller such as the import fills both
// first. An empty code, or no count to register into, returns false without a message. After a
// success the code is cleared and the quantity goes back to 1; an unknown code leaves both as they
// are.
bool TfBalanco::InserirProduto()
{
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty()) return false;
    Money quantidade;
    if (!LeQuantidade(lblQuantidade->text(), quantidade)) {
        AvisoEstoque(QStringLiteral("Atenção...\nA quantidade \"%1\" não é um número.").arg(lblQuantidade->text()));
        lblQuantidade->setText(QStringLiteral("1"));
        EdtCodigoBarra->setFocus();
        return false;
    }
    TClientDataSet* ds = DsPrinc();
    // A dataset without rows is accepted only during an insert, when the count being typed is not
    // stored yet.
    if (!ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return false;
    // The company is part of the condition, so a code registered only for another company counts
    // as not found. On success the product is read from cdsConsProduto.
    if (!DMClient->LocalizaProdutoEmpresa(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {ce::Empresa(), codigo}))) {
        AvisoEstoque(QStringLiteral("Atenção... \nCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return false;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    const int idProduto = p.FieldByName(QStringLiteral("ID")).AsInteger();
    // The stock at the moment of the scan is shown to the user and also stored with the line.
    const Money estoque = ce::Valor(p, "ESTOQUE");
    TField* fornecedor = p.FindField(QStringLiteral("NOMEFANTASIA"));
    lblInfoProduto->setText(QStringLiteral("Fornecedor: ") + (fornecedor ? fornecedor->AsString().trimmed() : QString())
                            + QStringLiteral("  Estoque: ") + FormatCurr(QStringLiteral("0.00"), estoque));
    // The header's first write and the line go in one transaction, the count taken in it: a line
    // goes only into a count still open in the database, not as this form read it.
    {
        TTransacao transacao(DMServer);
        // The header is stored before its first line.
        if (DMClient->SelecionaBalancoItemCont(IDBalanco()) == 0) {
            UpdateRecordOf(this, ds);
            // Post needs a dataset in edit or insert state, so a header that is only being browsed
            // is put into edit first.
            if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
            ds->Post();
            // ApplyUpdates returns the number of records that failed. With any failure the header
            // goes back to edit and Abort leaves the method before a line is written.
            if (ds->ApplyUpdates(0) > 0) {
                ds->Edit();
                Abort();
            }
            // Post ended the edit; it is opened again so that SubTotalizaBalanco below can write
            // the new totals into the header.
            ds->Edit();
        }
        // In SQL a null VALIDADO compared with 'S' is neither true nor false, so without coalesce
        // a count that was never marked would match no row and be refused as changed. When no row
        // is taken, the rollback also undoes a header stored just above.
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("BALANCO"), QStringLiteral("VALIDADO"),
                                  QStringLiteral("IDBALANCO = ? and coalesce(VALIDADO, 'N') <> 'S'"), {IDBalanco()})) {
            transacao.Rollback();
            AvisoEstoque(TomaRegistro::TextoRegistroAlterado());
            return false;
        }
        if (!DMClient->BalancoItemInsUp(IDBalanco(), idProduto, quantidade, ce::Valor(p, "PRVENDA"),
                                        ce::Valor(p, "PRCUSTO"), estoque))
            return false;
        transacao.Commit();
    }
    // Read back only after the commit, so the grid and the totals show what the database now
    // holds.
    CarregaItens();
    SubTotalizaBalanco();
    // The reload replaced the rows, so the scanned product is looked up again to leave its line
    // selected.
    DMClient->cdsBalancoItemRel->Locate(QStringLiteral("ID_PRODUTO"), idProduto);
    EdtCodigoBarra->clear();
    lblQuantidade->setText(QStringLiteral("1"));
    EdtCodigoBarra->setFocus();
    return true;
}

// The bar-code box doubles as the quantity entry: typing 12 and inserting puts 12 in the label,
// the next registered scan uses it, and InserirProduto then returns it to 1. Outside an edit or
// insert nothing happens. A text that is not a number leaves the label as it was, and the box is
// cleared either way so the quantity is not taken for a code.
void TfBalanco::QuantidadeInsert()
{
    const TDataSetState estado = DsPrinc()->State();
    if (estado != TDataSetState::dsEdit && estado != TDataSetState::dsInsert) return;
    const QString texto = EdtCodigoBarra->text().trimmed();
    if (texto.isEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção... \nNenhuma quantidade foi informada para ser alterado."));
        return;
    }
    Money q;
    if (!LeQuantidade(texto, q))
        AvisoEstoque(QStringLiteral("Atenção...\nA quantidade \"%1\" não é um número.").arg(texto));
    else
        lblQuantidade->setText(texto);
    EdtCodigoBarra->clear();
}

// Deletes the selected line after a confirmation; any answer other than Yes keeps it. The line is
// identified by product and count, and the lines are then reloaded before the totals are summed,
// or the removed quantity would still be included.
void TfBalanco::GridItensDelete()
{
    if (recusaFechado(ubalanco::kFechado)) return;
    TClientDataSet& linhas = *DMClient->cdsBalancoItemRel;
    if (!linhas.Active() || linhas.IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir o Item ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    DMClient->ExcluirRegBalancoItem(linhas.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger(), IDBalanco());
    CarregaItens();
    SubTotalizaBalanco();
    lblInfoProduto->clear();
}

// Only fills the bar-code box; the line is registered when the code is confirmed as in a scan. A
// chosen product replaces the text, Nenhum clears it, and any other outcome leaves it untouched.
void TfBalanco::bbLocalizaProdutoClick()
{
    if (recusaFechado(ubalanco::kFechado)) return;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    const ce::TEscolhaProduto escolha = ce::EscolheProduto(this);
    if (escolha == ce::TEscolhaProduto::Produto) {
        const QString barra = p.FieldByName(QStringLiteral("CODBAR")).AsString().trimmed();
        lblInfoProduto->setText(QStringLiteral("Barra: ") + barra + QStringLiteral("  Estoque: ")
                                + FormatCurr(QStringLiteral("0.00"), ce::Valor(p, "ESTOQUE")));
        EdtCodigoBarra->setText(barra);
    } else if (escolha == ce::TEscolhaProduto::Nenhum) {
        EdtCodigoBarra->clear();
    }
    EdtCodigoBarra->setFocus();
    // Closed last, since the bar code and the stock are read from this dataset above.
    p.Close();
}

// Runs in a fixed order: confirm, bring the totals up to date, save a pending header, close the
// count, then read everything back.
void TfBalanco::sbFecharBalancoClick()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return;
    if (recusaFechado(QStringLiteral("Atenção... Balanço válidado, não pode ser alterado."))) return;
    if (MessageDlg(QStringLiteral("Este processo é irreversível. Deseja realmente prosseguir ?"), MsgType::Confirmation, mbYesNo,
                   mbNo)
        == ModalResult::No)
        return;
    // Done before the save below, so that a header being edited is stored with totals matching its
    // current lines.
    CarregaItens();
    SubTotalizaBalanco();
    // What is being edited in the header is saved first; the closing itself writes only
    // the closed mark.
    if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) {
        // Calls the base save directly, because this class's own ac_salvarExecute would repeat the
        // totals and disable the inputs, which is done here after the closing.
        TfFormBase::ac_salvarExecute();
        MostraPaginaCadastro();
    }
    // Kept in a local because the selection after the closing replaces the rows, and Locate needs
    // it to return to this count.
    const int id = IDBalanco();
    bool fechou = false;
    {
        // The block ends the progress window's life before the final message is shown.
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de gravar balanço."));
        janela.sLabelVias->setText(QStringLiteral("executando..."));
        janela.sLabel009Mens->setText(QStringLiteral("*"));
        janela.Show();
        // A text in etapa announces a new stage; an empty one reports progress within it, and then
        // only the product number is updated.
        fechou = DMClient->FechaBalanco(id, ce::Empresa(), [&janela](const QString& etapa, int produto) {
            if (!etapa.isEmpty()) {
                janela.lblMensagem->setText(etapa);
                janela.sLabelVias->setText(QStringLiteral("Processando... "));
            } else {
                janela.sLabelVias->setText(QStringLiteral("Produto ID... : ") + QString::number(produto));
            }
        });
        janela.hide();
    }
    // Done whether or not the closing succeeded. The rows are read again first, because
    // imagemValidada takes the mark and the closing time from the current row.
    DMClient->SelecionaBalancoEmpresa(ce::Empresa());
    ds->Locate(QStringLiteral("IDBALANCO"), id);
    habilita(false);
    imagemValidada();
    CarregaItens();
    SubTotalizaBalanco();
    if (fechou) AvisoEstoque(QStringLiteral("Balanço Gravado e Fechado com sucesso."));
}

// Registers what is left of a consignment as if each product had been scanned. The consignment
// must exist and have FECHADO equal to S, and the user confirms the totals before the first line
// is written.
void TfBalanco::bbImportarConsignadoClick()
{
    if (recusaFechado(ubalanco::kFechado)) return;
    const QString texto = edtIdConsignado->text().trimmed();
    bool numero = false;
    const int idConsignado = texto.toInt(&numero);
    if (texto.isEmpty() || !numero) {
        AvisoEstoque(QStringLiteral("Atenção...\nÉ necessário informar o ID ( Código ) do consignado que deseja importar para o Balanço."));
        return;
    }
    TDMRelClient& rel = RelClient();
    TClientDataSet& itens = *rel.cdsVendedorConsigRel;
    if (!rel.SelecionaVendedorConsignadoIDItens(idConsignado)) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro selecionado para este ID ( Código ) = \"") + texto + QStringLiteral("\"."));
        return;
    }
    if (itens.FieldByName(QStringLiteral("FECHADO")).AsString().trimmed().toUpper() != QLatin1String("S")) {
        AvisoEstoque(QStringLiteral("Atenção...\nO Consignado ID = \"") + texto + QStringLiteral("\" tem que estar Fechado."));
        return;
    }
    // The balances are gathered here and registered only after the confirmation, so answering No
    // leaves the count unchanged.
    struct Saldo {
        QString barra;
        Money quantidade;
    };
    std::vector<Saldo> saldos;
    Money pecas, valor;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // With QUANTIDADE 10, QUANT_DEVOLVIDA 3 and QTD_ACERTADO 2, the balance is 5.
        const Money saldo = ce::Valor(itens, "QUANTIDADE") - ce::Valor(itens, "QUANT_DEVOLVIDA")
                            - ce::Valor(itens, "QTD_ACERTADO");
        pecas += saldo;
        valor += saldo.mul(ce::Valor(itens, "PRECO"));
        if (saldo > Money()) saldos.push_back({itens.FieldByName(QStringLiteral("CODBAR")).AsString().trimmed(), saldo});
    }
    valor = valor.roundedHalfUp(2);
    const QString textoPecas = FormatCurr(QStringLiteral("0.0"), pecas);
    lblTotalConsigPecas->setText(textoPecas);
    lblTotalConsigValor->setText(ce::Reais(valor));
    if (pecas <= Money()) {
        AvisoEstoque(QStringLiteral("Atenção...\nSaldo igual a Zero (0) para este Consignado."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja importar o Saldo do Consignado ID:") + texto + QStringLiteral(" Saldo: ") + textoPecas
                       + QStringLiteral("  ") + ce::Reais(valor) + QStringLiteral(" ? "),
                   MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // Each product that could not be registered (its message shown) is counted, so the end
    // tells what was imported.
    int falhas = 0;
    for (const Saldo& s : saldos) {
        // Takes the same path as a scan, including the transaction and closed check for each
        // product, so products registered before a failure stay in the count.
        EdtCodigoBarra->setText(s.barra);
        lblQuantidade->setText(s.quantidade.toSqlText(2));
        if (!InserirProduto()) ++falhas;
    }
    // A failed product can leave its code and quantity in the controls; without this reset the
    // next manual scan would use that quantity.
    EdtCodigoBarra->clear();
    lblQuantidade->setText(QStringLiteral("1"));
    itens.Close();
    if (falhas > 0)
        AvisoEstoque(QStringLiteral("Atenção...\nImportação incompleta: %1 de %2 produto(s) do consignado não foram lançados no Balanço.")
                         .arg(falhas)
                         .arg(int(saldos.size())));
    else
        AvisoEstoque(QStringLiteral("Importação efetuada com sucesso."));
}

// ------------------------------------------------------------------ actions

void TfBalanco::ac_incluirExecute()
{
    // Comes first because it starts the new record that the values below are written into.
    TfFormBase::ac_incluirExecute();
    TClientDataSet* ds = DsPrinc();
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    ds->FieldByName(QStringLiteral("DATA")).SetAsDate(Clock::Today());
    ds->FieldByName(QStringLiteral("TOTALPRVENDA")).SetAsMoney(Money());
    ds->FieldByName(QStringLiteral("TOTALPRCUSTO")).SetAsMoney(Money());
    // Set before imagemValidada, which then shows the new count as open.
    ds->FieldByName(QStringLiteral("VALIDADO")).SetAsString(QStringLiteral("N"));
    habilita(true);
    imagemValidada();
    lblQuantidade->setText(QStringLiteral("1"));
    edtObs->setFocus();
    // Replaces the lines and totals of the count shown before.
    CarregaItens();
    SubTotalizaBalanco();
}

void TfBalanco::ac_alterarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro a ser alterado."));
        return;
    }
    // Tested before the base call, so a closed count is not put into edit here.
    if (recusaFechado(ubalanco::kFechado)) return;
    TfFormBase::ac_alterarExecute();
    habilita(true);
    imagemValidada();
    lblQuantidade->setText(QStringLiteral("1"));
    edtData->setFocus();
    CarregaItens();
    SubTotalizaBalanco();
}

// The base deletion is reached only with a current row, an open count and the confirmed master
// password, asked in that order.
void TfBalanco::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    if (recusaFechado(QStringLiteral("Atenção...\nBalanço válidado, não pode ser excluido."))) return;
    if (!SenhaMasterConfirmada(this)) return;
    TfFormBase::ac_excluirExecute();
}

bool TfBalanco::ExcluiDependentes()
{
    // The count's lines go with it, in the deletion's transaction.
    return DMClient->Executa(QStringLiteral("delete from BALANCOITEM where IDBALANCO = ?"),
                             {DsPrinc()->FieldByName(QStringLiteral("IDBALANCO")).Value()}, QStringLiteral("Excluir Itens do Balanço"));
}

void TfBalanco::ac_salvarExecute()
{
    UpdateRecordOf(this, DsPrinc());
    // Has to precede the base save: the totals are written only while the header is in edit or
    // insert state.
    SubTotalizaBalanco();
    TfFormBase::ac_salvarExecute();
    habilita(false);
    imagemValidada();
}

// Drops the pending header changes only. Lines already scanned remain, since InserirProduto
// commits each one in its own transaction.
void TfBalanco::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    habilita(false);
    imagemValidada();
    lblInfoProduto->clear();
}

void TfBalanco::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    imagemValidada();
    // Tested after the base call, so it sees the page that call left showing; the lines are not
    // queried for the list page.
    if (NaPaginaCadastro()) {
        CarregaItens();
        SubTotalizaBalanco();
    }
}

void TfBalanco::ac_imprimirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // The current row may have changed since the lines were last loaded, so they are fetched for
    // the count being printed.
    CarregaItens();
    const auto relatorio = Relatorios::Cria(QStringLiteral("TfRelBalancoInventario"), this);
    if (relatorio) relatorio->Preview(relatorio->RLReport(), this);
}
