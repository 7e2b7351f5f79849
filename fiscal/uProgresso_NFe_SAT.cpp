// The fiscal-pack window's CF-e SAT processes: the SAT component from the settings, the
// library's initialisation, the device's operational status, the sale and its receipt, the
// reprint and the cancellation; sales and cancellations go to the remote CF-e service.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/ServicoCFeRemoto.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/model/Auxiliar.h"
#include "nfe/model/Conversao.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Money.h"
#include "platform/ZUZuPosPrinter.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATExtratoESCPOS.h"
#include "sat/componente/ZUZuSATExtratoFortes.h"
#include "shell/util/uFuncoes.h"
#include "platform/NomeArquivo.h"

namespace {

// Reads one value of ConfigCaminhos.ini, the settings file that holds the library's path and the
// receipt printer's model and port. Section and key are plain literals, so a renamed key has to be
// changed both here, in the callers, and in the file.
QString satIni(const char* secao, const char* chave)
{
    return LerValorIni(ProgramFile(QStringLiteral("ConfigCaminhos.ini")), QString::fromLatin1(secao), QString::fromLatin1(chave));
}

// The value of a CF-e item as the device computes it under the truncation rule the items carry
// (indRegra): quantity times unit price, in exact decimal, cut to cents.
Money satValorItem(Money quantidade, Money unitario)
{
    // The truncation comes after the multiplication, never on the factors. With 1.5 units at 3.33
    // the product is 4.995 and the value is 4.99, where rounding would give 5.00 and differ from
    // the device by a cent.
    return quantidade.mul(unitario, Rounding::Truncate).truncated(2);
}

// Drops the first three characters when the key holds "CFe", so "CFe3519..." becomes "3519..."; a
// key that is already bare comes back as it is. ArquivoVendaCFe counts digit positions on the
// result, which is why the letters must go first.
QString satSemPrefixo(const QString& chave)
{
    return chave.contains(QLatin1String("CFe")) ? chave.mid(3) : chave;
}

QString satDataHora(const TDateTime& d, QLocale::FormatType f = QLocale::ShortFormat, bool soData = false)
{
    const QDateTime q = d.toQDateTime();
    // An invalid date and a zero one both give an empty text, so the status list shows a blank
    // after the label instead of a date the device never reported.
    if (!q.isValid() || d.value() == 0) return QString();
    return soData ? QLocale().toString(q.date(), f) : QLocale().toString(q, f);
}

}  // namespace

// ---------------------------------------------------------------- the device's part

bool TfProgresso_NFe_NFCe::SATInicializado() { return ZUZuSAT().Inicializado(); }

void TfProgresso_NFe_NFCe::DefinirSATInicializado(bool ligado) { ZUZuSAT().SetInicializado(ligado); }

void TfProgresso_NFe_NFCe::ConsultarStatusOperacionalSAT() { ZUZuSAT().ConsultarStatusOperacional(); }

void TfProgresso_NFe_NFCe::ImprimirExtratoSAT() { ZUZuSAT().ImprimirExtrato(); }

// ---------------------------------------------------------------- configuration

void TfProgresso_NFe_NFCe::ZUZuSATGetcodigoDeAtivacao(QByteArray& Chave)
{
    // The component takes the code as bytes, so the text is converted to Latin-1, one byte per
    // character. It is read from the settings at the moment the component asks, not stored in the
    // window; the signature below works the same way.
    Chave = TConfiguracao_NFe_NFCe::GetInstance()->Codigo_Ativacao.toLatin1();
}

void TfProgresso_NFe_NFCe::ZUZuSATGetsignAC(QByteArray& Chave)
{
    Chave = TConfiguracao_NFe_NFCe::GetInstance()->Assinatura_AC.toLatin1();
}

// Copies the settings into the one SAT component shared by the sale, the status query, the reprint
// and the cancellation. It has to run before ArquivoVendaCFe, which takes the sale folder from
// here, and before MontarCFe, which reads the tax regime from here.
void TfProgresso_NFe_NFCe::ConfigurarSAT()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TZUZuSAT& sat = ZUZuSAT();
    // The model cannot change while the library is on; it is the same one anyway.
    if (sat.Modelo() != satDinamico_stdcall) sat.SetModelo(satDinamico_stdcall);
    // The device's log lies with the fiscal files, not in whatever folder the program was started from.
    sat.ArqLOG = CaminhoFiscal(cfg->Caminho_Salvar_XML, QStringLiteral("ZuzuSat.log"));
    sat.SetNomeDLL(satIni("SAT", "CAMINHO_DLL"));
    TZUZuSATConfig& c = sat.Config();
    c.ide_numeroCaixa = cfg->Numero_Caixa;
    // Only the value 1 selects production; another value, an unset one included, falls to the test
    // environment.
    c.ide_tpAmb = cfg->WebService_AMBIENTE == 1 ? taProducao : taHomologacao;
    c.ide_CNPJ = cfg->CNPJ_Software_House;
    c.emit_CNPJ = cfg->Emit_CNPJ;
    c.emit_IE = cfg->Emit_IE;
    c.emit_IM = cfg->Emit_IM;
    // Both "S" and "P" count as the simple regime for a CF-e. MontarCFe reads this choice back to
    // decide between a CSOSN and a CST on the items.
    c.emit_cRegTrib = cfg->Emit_TipoRegime == QLatin1String("S") || cfg->Emit_TipoRegime == QLatin1String("P") ? RTSimplesNacional
                                                                                                              : RTRegimeNormal;
    c.emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    c.emit_indRatISSQN = irNao;
    c.PaginaDeCodigo = 0;
    c.SetEhUTF8(false);
    QString versao = cfg->Versao_Dados.trimmed();
    versao.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = versao.toDouble(&ok);
    if (ok) c.infCFe_versaoDadosEnt = v;
    TZUZuSATConfigArquivos& a = sat.ConfigArquivos();
    a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
    a.SepararPorCNPJ = false;
    // ArquivoVendaCFe builds its path from this choice: with months on, the file is looked for in
    // a yyyyMM subfolder. Separation by CNPJ stays off because that path has no level for it.
    a.SetSepararPorMes(true);
    a.SetPastaCFeVenda(CaminhoFiscal(cfg->Caminho_Salvar_XML, QStringLiteral("CFe")));
    a.SetPastaCFeCancelamento(CaminhoFiscal(cfg->Caminho_Salvar_XML, QStringLiteral("CFe_Cancel")));
    a.SetPastaEnvio(CaminhoFiscal(cfg->Caminho_Salvar_XML, QStringLiteral("Envio")));
}

// Works out where the XML of a sale lies, without looking whether it exists. A key starting with
// 351907 gives the folder 201907, since characters 3 to 6 are "1907", and the file name "AD" + key
// + ".xml". A key shorter than six characters has no month to read and takes today's.
QString TfProgresso_NFe_NFCe::ArquivoVendaCFe(const QString& chave)
{
    // The key came from the device or the remote service: only its letters and digits name the file.
    const QString k = ParteNomeArquivo(satSemPrefixo(chave.trimmed()));
    TZUZuSATConfigArquivos& a = ZUZuSAT().ConfigArquivos();
    if (!a.SepararPorMes()) return CaminhoFiscal(a.PastaCFeVenda(), k + QStringLiteral(".xml"));
    // The month of the sale is in its key (digits 3 to 6: year and month), so a reprint or a
    // cancellation in another month still finds the file.
    const QString anoMes = k.size() >= 6 ? QStringLiteral("20") + k.mid(2, 4) : Clock::Today().toString(QStringLiteral("yyyyMM"));
    return CaminhoFiscal(a.PastaCFeVenda(), anoMes + QStringLiteral("/AD") + k + QStringLiteral(".xml"));
}

void TfProgresso_NFe_NFCe::ConfigurarExtratoSAT()
{
    // When the active receipt is not the ESC/POS one, it is the graphical one: it opens in a
    // preview and the receipt printer is left alone. The printer's settings are read only on the
    // other path.
    if (ZUZuSAT().Extrato() != FExtratoESCPOS.get()) {
        ZUZuSATExtratoFortes1().MostrarPreview = true;
        return;
    }
    ConfigurarImpressoraRecibo(ZUZuPosPrinter1());
    ZUZuSATExtratoESCPOS1().ImprimeQRCode = true;
    ZUZuSATExtratoESCPOS1().ImprimeEmUmaLinha = true;
}

// Sets the given printer from the settings. It is deactivated before its model and port change, so
// that the next use opens it with the new values.
void TfProgresso_NFe_NFCe::ConfigurarImpressoraRecibo(TZUZuPosPrinter& p)
{
    p.Desativar();
    const QString modelo = satIni("ConfiguracaoImpressoras", "MODELO_ID");
    // Codes 1 and 2 share one command set. A code outside 0 to 3, or a missing one, keeps the
    // model the printer had; the port is set in each case.
    if (modelo == QLatin1String("0"))
        p.SetModelo(ppTexto);
    else if (modelo == QLatin1String("1") || modelo == QLatin1String("2"))
        p.SetModelo(ppEscBematech);
    else if (modelo == QLatin1String("3"))
        p.SetModelo(ppEscDaruma);
    p.Porta = satIni("ConfiguracaoImpressoras", "PORTA");
}

// ---------------------------------------------------------------- initialisation and status

bool TfProgresso_NFe_NFCe::InicializarSAT()
{
    ConfigurarSAT();
    DefinirSATInicializado(!SATInicializado());
    const bool ligado = SATInicializado();
    lblStatus->setText(ligado ? QStringLiteral("Inicializado com sucesso!") : QStringLiteral("NÃO Inicializado!"));
    lblStatus->setVisible(true);
    return ligado;
}

// Shows the device's own report in the memo. The query runs first, then the answer's return code
// is tested, and the status record is read only when that code is 10000.
void TfProgresso_NFe_NFCe::ConsultarStatusSAT()
{
    InicializarSAT();
    ConsultarStatusOperacionalSAT();
    MemoInfo->setVisible(true);
    MemoInfo->clear();
    // A status the device did not give is not shown as its state: the record holds what an
    // earlier query read, or the defaults of an empty one ("CONECTADO", a full battery).
    const TZUZuSATResposta& resposta = ZUZuSAT().Resposta();
    if (resposta.codigoDeRetorno() != 10000) {
        MemoInfo->appendPlainText(QStringLiteral("O SAT não informou o seu status."));
        MemoInfo->appendPlainText(QStringLiteral("Código: %1 - %2").arg(resposta.codigoDeRetorno()).arg(resposta.mensagemRetorno()));
        return;
    }
    const TZUZuSATStatus& s = ZUZuSAT().Status();
    // One line per field, with labels padded to the same width. Enumerated fields go through their
    // own text functions and dates through satDataHora; the two certificate dates are shown
    // without a time.
    const QStringList linhas{
        QStringLiteral("NSERIE.........: ") + s.NSERIE,
        QStringLiteral("LAN_MAC........: ") + s.LAN_MAC,
        QStringLiteral("STATUS_LAN.....: ") + TZUZuSATStatus::StatusLanToStr(s.STATUS_LAN),
        QStringLiteral("NIVEL_BATERIA..: ") + TZUZuSATStatus::NivelBateriaToStr(s.NIVEL_BATERIA),
        QStringLiteral("MT_TOTAL.......: ") + s.MT_TOTAL,
        QStringLiteral("MT_USADA.......: ") + s.MT_USADA,
        QStringLiteral("DH_ATUAL.......: ") + satDataHora(s.DH_ATUAL),
        QStringLiteral("VER_SB.........: ") + s.VER_SB,
        QStringLiteral("VER_LAYOUT.....: ") + s.VER_LAYOUT,
        QStringLiteral("ULTIMO_CFe.....: ") + s.ULTIMO_CFe,
        QStringLiteral("LISTA_INICIAL..: ") + s.LISTA_INICIAL,
        QStringLiteral("LISTA_FINAL....: ") + s.LISTA_FINAL,
        QStringLiteral("DH_CFe.........: ") + satDataHora(s.DH_CFe),
        QStringLiteral("DH_ULTIMA......: ") + satDataHora(s.DH_ULTIMA),
        QStringLiteral("CERT_EMISSAO...: ") + satDataHora(s.CERT_EMISSAO, QLocale::ShortFormat, true),
        QStringLiteral("CERT_VENCIMENTO: ") + satDataHora(s.CERT_VENCIMENTO, QLocale::ShortFormat, true),
        QStringLiteral("ESTADO_OPERACAO: ") + TZUZuSATStatus::EstadoOperacaoToStr(s.ESTADO_OPERACAO),
    };
    for (const QString& l : linhas) MemoInfo->appendPlainText(l);
}

// ---------------------------------------------------------------- sale

void TfProgresso_NFe_NFCe::lerRespostaCFe(const QMap<QString, QString>& pares)
{
    // Copies the remote service's answer into the result fields. A name missing from the answer
    // leaves its field as it was, and a status that is no number becomes 0, which neither the sale
    // nor the cancellation takes as success. The key goes to EditChave, from where the callers
    // read it.
    if (pares.contains(QStringLiteral("WScStat"))) WS_cStat = pares.value(QStringLiteral("WScStat")).trimmed().toInt();
    if (pares.contains(QStringLiteral("sRespostaSEFAZ"))) sRespostaSEFAZ = pares.value(QStringLiteral("sRespostaSEFAZ"));
    if (pares.contains(QStringLiteral("sWSProtocolo"))) sWS_Protocolo = pares.value(QStringLiteral("sWSProtocolo"));
    if (pares.contains(QStringLiteral("sChave"))) EditChave->setText(pares.value(QStringLiteral("sChave")));
}

// Runs a whole CF-e sale: recipient, items, building and sending in EnviarCFe, then the receipt
// and the result fields. The pauses and processEvents calls let the window paint each step,
// because all of this runs on the window's own thread.
void TfProgresso_NFe_NFCe::TransmitirSAT()
{
    iniciarValidacao(true);
    Clock::Pausa(100);
    QCoreApplication::processEvents();
    PreencherDestinatario();
    Clock::Pausa(100);
    QCoreApplication::processEvents();
    const bool itens = SelecionarItens();
    Clock::Pausa(100);
    if (!itens) {
        falhaValidacao(QStringLiteral("Problemas na validação dos \"Dados\"."));
        falhaDados();
        return;
    }
    QCoreApplication::processEvents();
    iniciarTransmissao(QStringLiteral("Transmitindo NF-e..."));
    QCoreApplication::processEvents();
    // The component's document is shared with the reprint and the cancellation, so what an earlier
    // process loaded is cleared before MontarCFe fills it. The result turns False here and becomes
    // True only on the last lines, so an exception in between leaves a failure.
    ZUZuSAT().CFe().Clear();
    bProcesso_Geracao_OK = false;
    EnviarCFe();
    // 6000 is the one status taken as an issued sale. With another one the memo gets the
    // component's messages and the method ends before a receipt is printed or a key is returned.
    if (WS_cStat != 6000) {
        falhaEnvio(QStringLiteral("Problemas ao Transmitir."));
        const TZUZuSATResposta& r = ZUZuSAT().Resposta();
        MemoInfo->appendPlainText(QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "));
        MemoInfo->appendPlainText(r.mensagemRetorno() + QStringLiteral(" - ") + r.mensagemSEFAZ() + QStringLiteral(" - ") + r.RetornoStr());
        for (const QString& l : r.RetornoLst()) MemoInfo->appendPlainText(l);
        MemoInfo->setVisible(true);
        JvGIFAnimatorProgresso->setVisible(false);
        return;
    }
    lbl_transmitir->setText(QStringLiteral("NF-e Transmitida."));
    img_transmitindo->setVisible(false);
    img_transmitido->setVisible(true);
    // The document in memory was built before the service gave it a key. The key has to be put in
    // now, as the receipt is printed from this same document.
    ZUZuSAT().CFe().infCFe.ID = EditChave->text();
    ConfigurarExtratoSAT();
    ImprimirExtratoSAT();
    sChaveAcessoNFe = EditChave->text();
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ") + ZUZuSAT().Resposta().mensagemRetorno());
    lbl_RespostaSEFAZ->setVisible(true);
    lblStatus2->setText(ZUZuSAT().Resposta().mensagemRetorno());
    img_Resposta->setVisible(true);
    sNomeCaminhoArquivoXML = ArquivoVendaCFe(EditChave->text());
    bProcesso_Geracao_OK = true;
    exibirSucesso();
}

// Starts the library, builds the document and sends its XML to the remote service. The outcome
// comes back in WS_cStat, which TransmitirSAT tests.
void TfProgresso_NFe_NFCe::EnviarCFe()
{
    TCFe& cfe = ZUZuSAT().CFe();
    cfe.IdentarXML = true;
    cfe.TamanhoIdentacao = 3;
    MemoInfo->clear();
    if (!InicializarSAT()) {
        Dialogs().BringToFront();
        img_Status_WS_OK->setVisible(false);
        img_Status_WS_Nao->setVisible(true);
        lblStatus2->setText(QStringLiteral("Sem conexão com o SAT."));
        QCoreApplication::processEvents();
        Clock::Pausa(1000);
        JvGIFAnimatorProgressoStatusWS->setVisible(false);
        Dialogs().ShowMessage(QStringLiteral("Sem conexão com o SAT.\rNão é possível acessar o Web Service."));
        // The user has already seen the message, so EAbort only unwinds: TransmitirSAT stops here,
        // with its result still False.
        throw EAbort();
    }
    // MontarCFe comes after InicializarSAT because it depends on the configuration that call
    // applies, the tax regime among it. The XML can only be generated once the document is filled.
    MontarCFe();
    const QString xml = QString::fromUtf8(cfe.GerarXML(true));
    MemoInfo->setPlainText(xml);
    lerRespostaCFe(EnviarVendaCFeRemoto(xml));
}

// Fills the shared document from the settings, the recipient fields, the item dataset and the
// caller's payments. It uses up the payments: cdsCobranca is empty afterwards, so a second call
// would build a sale without any.
void TfProgresso_NFe_NFCe::MontarCFe()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TCFe& cfe = ZUZuSAT().CFe();
    ZUZuSAT().InicializaCFe();
    cfe.ide.numeroCaixa = cfg->Numero_Caixa;
    cfe.ide.cUF = UFparaCodigo(cfg->Emit_UF);
    bool ok = false;
    cfe.ide.cNF = sNumNF.trimmed().toInt(&ok);
    // The sale number must be a whole number. An empty text or one with letters ends the process
    // here, before anything is sent.
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido.").arg(sNumNF));
    cfe.ide.SetdEmi(TDateTime(QDateTime(dtDataEntrada.date(), Clock::Now().time())));
    cfe.ide.SethEmi(TDateTime(QDateTime(dtDataEntrada.date(), Clock::Now().time())));
    cfe.Dest.CNPJCPF = Dest_CNPJCPF;
    cfe.Dest.xNome = Dest_xNome;
    cfe.Entrega.xLgr = Dest_EnderDest_xLgr;
    cfe.Entrega.nro = Dest_EnderDest_nro;
    cfe.Entrega.xCpl = Dest_EnderDest_xCpl;
    cfe.Entrega.xBairro = Dest_EnderDest_xBairro;
    cfe.Entrega.xMun = Dest_EnderDest_xMun;
    cfe.Entrega.UF = Dest_EnderDest_UF;

    const bool normal = ZUZuSAT().Config().emit_cRegTrib == RTRegimeNormal;
    const bool longa = cfg->UsarDescr_Longa_Cupom == QLatin1String("S");
    Money lei12741;
    if (DMClient && DMClient->sdsItem_Produto_NFe) {
        TClientDataSet& it = *DMClient->sdsItem_Produto_NFe;
        for (it.First(); !it.Eof(); it.Next()) {
            auto texto = [&it](const char* c) { return it.FieldByName(QString::fromLatin1(c)).AsString(); };
            CFe::TDetCollectionItem& d = cfe.Det.Add();
            d.nItem = it.FieldByName(QStringLiteral("SEQUENCIA")).AsInteger();
            // The product id is padded to four digits: 37 becomes "0037", while 12345 stays as it
            // is.
            d.Prod.cProd = QStringLiteral("%1").arg(it.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger(), 4, 10, QLatin1Char('0'));
            d.Prod.xProd = longa ? texto("DESCRICAOLONGA") : texto("DESCRICAOECF");
            d.Prod.NCM = texto("NCM_DIRETO_ITEM");
            d.Prod.CFOP = sCFOP;
            const QString un = texto("UN_MED_ABREVIATURA");
            // A unit shorter than three characters gets an "x": "UN" becomes "UNx" and "CX"
            // becomes "CXx", while "PCT" is unchanged.
            d.Prod.uCom = un.trimmed().size() < 3 ? un + QLatin1Char('x') : un;
            d.Prod.indRegra = irTruncamento;
            d.Prod.qCom = it.FieldByName(QStringLiteral("QUANTIDADE")).AsMoney();
            // The price is kept in decimal for the tax estimate further down; the document's own
            // field takes it as a double.
            const Money unitario = it.FieldByName(QStringLiteral("VALOR_UNITARIO")).AsMoney();
            d.Prod.vUnCom = unitario.toDouble();
            d.Prod.vDesc = it.FieldByName(QStringLiteral("VALORDESCONTO")).AsMoney();
            d.Prod.vOutro = Money();
            d.Imposto.ICMS.orig = oeNacional;
            if (!normal) {
                d.Imposto.ICMS.CSOSN = csosn102;
            } else {
                d.Imposto.ICMS.CST = cst00;
                d.Imposto.ICMS.pICMS = Money(18);
            }
            d.Imposto.PIS.CST = pis49;
            d.Imposto.PIS.vBC = Money();
            d.Imposto.PIS.pPIS = Money();
            d.Imposto.COFINS.CST = cof49;
            d.Imposto.COFINS.vBC = Money();
            d.Imposto.COFINS.pCOFINS = Money();
            d.infAdProd.clear();
            // 12 % of the item's value, in cents as the receipt carries it: the receipt's total,
            // the sum of these, is then the sum of what its items print.
            d.Imposto.vItem12741 = satValorItem(d.Prod.qCom, unitario).percent(Money(12), Rounding::HalfAwayFromZero).roundedHalfUp(2);
            lei12741 += d.Imposto.vItem12741;
        }
    }
    cfe.Total.DescAcrEntr.vDescSubtot = Money();
    cfe.Total.vCFeLei12741 = lei12741;

    static const TfisCodigoMP meios[] = {mpDinheiro,      mpCheque,      mpCartaodeCredito, mpCartaodeDebito,  mpCreditoLoja,
                                         mpValeAlimentacao, mpValeRefeicao, mpValePresente,    mpValeCombustivel, mpOutros};
    for (cdsCobranca.First(); !cdsCobranca.Eof(); cdsCobranca.Next()) {
        CFe::TMPCollectionItem& p = cfe.Pagto.Add();
        const int id = cdsCobranca.FieldByName(QStringLiteral("id")).AsInteger();
        // The payment's id is an index into the table above, so 0 is cash and 3 the debit card,
        // and the order of the table must follow the caller's ids. An id outside it leaves the
        // document's default means, but the amount is still recorded.
        if (id >= 0 && id < int(std::size(meios))) p.cMP = meios[id];
        p.vMP = Money::fromDouble(cdsCobranca.FieldByName(QStringLiteral("Valor")).AsFloat());
    }
    cdsCobranca.First();
    while (cdsCobranca.RecordCount() > 0) cdsCobranca.Delete();
    cfe.InfAdic.infCpl = InfAdic_infCpl;
}

// ---------------------------------------------------------------- reprint and cancellation

QString TfProgresso_NFe_NFCe::GerarCancelamentoCFe()
{
    ZUZuSAT().CFe2CFeCanc();
    return QString::fromUtf8(ZUZuSAT().CFeCanc().GerarXML(true));
}

// Prints a stored sale again from its XML file, without starting the library or sending anything.
// The configuration goes first because the file's folder comes from it.
void TfProgresso_NFe_NFCe::ReimprimirSAT()
{
    ConfigurarSAT();
    ConfigurarExtratoSAT();
    sNomeCaminhoArquivoXML = ArquivoVendaCFe(EditChave->text());
    ZUZuSAT().CFe().LoadFromFile(sNomeCaminhoArquivoXML);
    ImprimirExtratoSAT();
}

// Cancels a stored sale: loads its XML, derives the cancellation document from it, sends that to
// the remote service and judges the answer by WS_cStat.
void TfProgresso_NFe_NFCe::CancelarCFe()
{
    ConfigurarSAT();
    InicializarSAT();
    sNomeCaminhoArquivoXML = ArquivoVendaCFe(EditChave->text());
    TZUZuSAT& sat = ZUZuSAT();
    sat.CFe().LoadFromFile(sNomeCaminhoArquivoXML);
    MemoInfo->clear();
    // The cancellation is derived from the sale just loaded into the component, so the file must
    // be read before this call.
    const QString xml = GerarCancelamentoCFe();
    MemoInfo->setPlainText(xml);
    EditChave->setText(sat.CFeCanc().infCFe.chCanc);
    bProcesso_Geracao_OK = false;
    if (MemoInfo->toPlainText().trimmed().isEmpty()) {
        // Without a cancellation the device's cancel-last-sale command would cancel whatever
        // it sold last: the cancellation ends as refused instead.
        WS_cStat = 0;
    } else {
        // Normally the key is already in the cancellation document. When it is not, the XML text
        // is read back into the component to get it from there.
        if (EditChave->text().isEmpty()) {
            sat.CFeCanc().SetXMLString(MemoInfo->toPlainText().toUtf8());
            EditChave->setText(sat.CFeCanc().infCFe.chCanc);
        }
        lerRespostaCFe(EnviarCancelamentoCFeRemoto(MemoInfo->toPlainText()));
    }
    const QString chaveCanc = sat.CFeCanc().infCFe.chCanc;
    // 7000 is the one status taken as a cancellation. The 0 set above for an empty document
    // therefore ends in the refusal branch below.
    if (WS_cStat == 7000) {
        lbl_RespostaSEFAZ->setVisible(false);
        lbl_ok->setText(QStringLiteral("NFC-e cancelada com sucesso!"));
        lbl_ok->setVisible(true);
        MemoInfo->clear();
        MemoInfo->setVisible(true);
        MemoInfo->setPlainText(lbl_RespostaSEFAZ->text() + QStringLiteral("Chave de Cancelamento: ") + chaveCanc);
        bProcesso_Geracao_OK = true;
        sNomeCaminhoArquivoXML = ArquivoVendaCFe(chaveCanc);
        return;
    }
    lbl_RespostaSEFAZ->setVisible(false);
    lbl_RespostaSEFAZ->setText(xml);
    lbl_ok->setText(QStringLiteral("Problemas no cancelamento da NFC-e"));
    lbl_ok->setVisible(true);
    MemoInfo->setVisible(false);
    MemoInfo->setPlainText(lbl_ok->text() + QStringLiteral("Chave de Cancelamento: ") + chaveCanc);
}
