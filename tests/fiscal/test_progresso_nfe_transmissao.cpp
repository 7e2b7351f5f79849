// The fiscal-pack window's NF-e processes on the fixture database: the note filled from the
// recipient and item rows, the caller's fields and datasets; then transmission,
// re-verification, preview, reprint and e-mail with the web service's answers played by the
// test (the real component generates, writes and reads the notes).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "data/ConexaoRemota.h"
#include "data/ConfiguracoesGerais.h"
#include "fiscal/NotaFiscalItemGravacao.h"
#include "fiscal/ServicoCFeRemoto.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "nfe/model/Signature.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/ZUZuPosPrinter.h"
#include "platform/ZUZuMail.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATExtratoESCPOS.h"
#include "sat/componente/ZUZuSATExtratoFortes.h"
#include "shell/FormFactory.h"
#include "shell/uConfiguracoesLocais.h"
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/nfe/model/ComparaModelo.h"

namespace {

using P = TfProgresso_NFe_NFCe;

// The DANFE printer of the test: records what it was asked.
class DanfeGravador : public REVAzAZaDANFEClass {
public:
    // Requests in call order, each a prefix, a colon and the note's ID, or the PDF folder for
    // events. Tests search it with filter(), which matches substrings: "evento:" does not catch
    // "eventopdf:", but "pdf:" catches both "pdf:" and "eventopdf:", so a count of PDFs holds only
    // where no event was printed.
    QStringList pedidos;
    // Without a note: the component's first one.
    const TNFe* nota(const TNFe* n) const
    {
        // The result can still be null, when there is no component or it holds no note. Both
        // callers below therefore test it again before reading the ID, and log an empty ID in that
        // case.
        if (!n && ZUZuNFe() && ZUZuNFe()->NotasFiscais().Count() > 0) n = &ZUZuNFe()->NotasFiscais().Items(0).NFe;
        return n;
    }
    void ImprimirDANFE(const TNFe* n) override
    {
        n = nota(n);
        pedidos << QStringLiteral("imprimir:") + (n ? n->infNFe.ID : QString());
    }
    void ImprimirDANFEPDF(const TNFe* n) override
    {
        n = nota(n);
        pedidos << QStringLiteral("pdf:") + (n ? n->infNFe.ID : QString());
        // The file the real printer writes, so that the window finds it.
        if (n) {
            QDir().mkpath(PathPDF());
            // The ID is "NFe" followed by the 44 digits of the key, so mid(3) leaves the digits:
            // "NFe3524..." gives "3524...-nfe.pdf". With a null note no file is written, as there
            // would be no key to name it by.
            QFile f(QDir(PathPDF()).filePath(n->infNFe.ID.mid(3) + QStringLiteral("-nfe.pdf")));
            if (f.open(QIODevice::WriteOnly)) f.write("%PDF");
        }
    }
    // The event printers log the folder instead of a note's ID, because what the tests check about
    // events is how many times each kind was asked for.
    void ImprimirEVENTO(const TNFe*) override { pedidos << QStringLiteral("evento:") + PathPDF(); }
    void ImprimirEVENTOPDF(const TNFe*) override { pedidos << QStringLiteral("eventopdf:") + PathPDF(); }
};

// A stored event as the component files it: the request and the authority's answer.
QString ProcEvento(const QString& tipo, const QString& chave, int seq, int cStat)
{
    // The first arg() call fills %1 to %3 in one pass, then the two single calls fill %4 and %5.
    // The Id takes the sequence padded to two digits while nSeqEvento takes it plain: type 110111,
    // key K and sequence 3 give "ID110111K03" beside <nSeqEvento>3</nSeqEvento>.
    return QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
                          "<infEvento Id=\"ID%1%2%3\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>33444555000181</CNPJ>"
                          "<chNFe>%2</chNFe><dhEvento>2024-03-06T10:00:00-03:00</dhEvento><tpEvento>%1</tpEvento>"
                          "<nSeqEvento>%4</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                          "<descEvento>Evento</descEvento></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
                          "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>%5</cStat><xMotivo>registrado</xMotivo>"
                          "<chNFe>%2</chNFe><tpEvento>%1</tpEvento><nSeqEvento>%4</nSeqEvento><nProt>135240000000777</nProt>"
                          "</infEvento></retEvento></procEventoNFe>")
        .arg(tipo, chave, QStringLiteral("%1").arg(seq, 2, 10, QLatin1Char('0')))
        .arg(seq)
        .arg(cStat);
}

// The mail component of the test: records the message.
class MailGravador : public TZUZuMail {
public:
    // What the last message was made of. Clear() empties the recipients and copies and
    // ClearAttachments() the attachments, while subject and body stay until they are set again.
    // The account data is not recorded here; tests read it from the inherited Conta.
    QStringList para, copia, corpo, anexos;
    QString assunto;
    // Grows with each Send() and is reset by no mail method. A test that has already transmitted a
    // note has one message counted, which is why Autoriza() sets it back to zero.
    int enviados = 0;
    void Clear() override
    {
        para.clear();
        copia.clear();
    }
    void AddAddress(const QString& e, const QString&) override { para << e; }
    void AddCC(const QString& e, const QString&) override { copia << e; }
    void AddReplyTo(const QString&, const QString&) override {}
    void setSubject(const QString& s) override { assunto = s; }
    void setBody(const QStringList& l) override { corpo = l; }
    void setAltBody(const QString&) override {}
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QString& a, const QString&, TZUZuMailDisposicao) override { anexos << a; }
    void AddAttachmentStream(QIODevice*, const QString& n, TZUZuMailDisposicao) override { anexos << n; }
    // Nothing leaves the machine: sending is just counted, and the call cannot fail.
    void Send() override { ++enviados; }
};

// The window with the certificate pick, the signing and the web service played: the batch
// answers 104 and attaches the scripted protocol to the note; the query answers by key.
class JanelaDupla : public TfProgresso_NFe_NFCe {
public:
    using TfProgresso_NFe_NFCe::GerarArquivoTxtNFe;
    using TfProgresso_NFe_NFCe::PrepararReimpressao;
    using TfProgresso_NFe_NFCe::PreVisualizarDANFE;
    using TfProgresso_NFe_NFCe::TransmitirNFe;
    using TfProgresso_NFe_NFCe::VerificarNFe;
    using TfProgresso_NFe_NFCe::PrepararCancelamento;
    using TfProgresso_NFe_NFCe::CancelarNFe;
    using TfProgresso_NFe_NFCe::EmitirCartaCorrecao;
    using TfProgresso_NFe_NFCe::PrepararInutilizacao;
    using TfProgresso_NFe_NFCe::InutilizarFaixa;
    using TfProgresso_NFe_NFCe::CancelarCFe;
    using TfProgresso_NFe_NFCe::ConfigurarExtratoSAT;
    using TfProgresso_NFe_NFCe::ConfigurarSAT;
    using TfProgresso_NFe_NFCe::ConsultarStatusSAT;
    using TfProgresso_NFe_NFCe::InicializarSAT;
    using TfProgresso_NFe_NFCe::ReimprimirSAT;
    using TfProgresso_NFe_NFCe::TransmitirSAT;

    // The script of the web service, read at the moment each overridden method runs. A test sets
    // these fields after the window is created and before the process starts; novaJanela() brings
    // a new window with the default values again. This one is the return value of the batch
    // sending and does not change the protocol attached to the note.
    bool enviou = true;
    // Status put on the note when the batch is sent; cStatConsulta is the one put on it when the
    // key is queried. They are separate so that a note may get one answer on sending and another
    // on verification, such as 100 and then 150.
    int cStatNota = 100;
    bool consultou = true;
    int cStatConsulta = 100;
    QString protocolo = QStringLiteral("131240000012345");
    bool alertaNaAssinatura = false;
    // Log of the outside actions in the order they happened. Tests compare the whole list, which
    // shows both that a step ran and that no other logged one did. The service status check is not
    // logged, so a cancellation that stops after that check still leaves the list empty.
    QStringList chamadas;
    bool servicoNoAr = true;
    // 135, 136 and 155 are played as registered events, which get a protocol number and a file in
    // the event folder. Any other code is played as a refusal, with neither.
    int cStatEvento = 135;
    QString motivoEvento = QStringLiteral("Evento registrado e vinculado a NF-e");
    int cStatInutilizacao = 102;

protected:
    // A fixed answer, so that no test depends on a certificate being installed or on somebody
    // picking one.
    QString SelecionarCertificado() override { return QStringLiteral("1A2B3C"); }
    void AssinarNotas() override
    {
        chamadas << QStringLiteral("Assinar");
        TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
        // A CNPJ that is none makes the writer alert, as the real signing would report.
        if (alertaNaAssinatura) notas.Items(0).NFe.Dest.CNPJCPF = QStringLiteral("11111111111111");
        // Writing the XML is what gives each note its key and its alerts. It has to come after the
        // recipient's document is changed above, otherwise the writer would see the good CNPJ and
        // raise no alert.
        for (int i = 0; i < notas.Count(); ++i) notas.Items(i).GerarXML();
    }
    bool EnviarLote(const QString& lote) override
    {
        chamadas << QStringLiteral("Enviar:") + lote;
        // The status goes onto the note itself and not into the batch answer, so the window has to
        // read the note's protocol to learn what happened to it.
        protocolar(cStatNota);
        return enviou;
    }
    RespostaWS RespostaLote() override
    {
        // The batch answers 104 with no protocol whatever happened to the note. A test that
        // expects 100 or 204 in WS_cStat therefore fails if the window reports the batch's code in
        // place of the note's.
        return {104, QStringLiteral("0 - "), QString(), QStringLiteral("<retConsReciNFe><cStat>104</cStat></retConsReciNFe>")};
    }
    bool ConsultarChave(const QString& chave) override
    {
        chamadas << QStringLiteral("Consultar:") + chave;
        // Marks that a key was really asked for. Until then RespostaConsulta() gives an empty
        // record, so a process that skips the query cannot pass with an answer nobody requested.
        consultada = true;
        protocolar(cStatConsulta);
        return consultou;
    }
    RespostaWS RespostaConsulta() override
    {
        // This is the path of a verification without a key: it asks for the receipt, not for the
        // key, and must end as a failure.
        if (!consultada) return {};
        return {cStatConsulta, QString::number(cStatConsulta) + QStringLiteral(" - resposta"), protocolo,
                QStringLiteral("<retConsSitNFe><cStat>%1</cStat></retConsSitNFe>").arg(cStatConsulta)};
    }
    void ConsultarRecibo(const QString& recibo) override { chamadas << QStringLiteral("Recibo:") + recibo; }
    bool ExecutarStatusServico() override
    {
        // The window shows this text to the user when the service is down, so it is set along with
        // the return value and not just the result.
        ZUZuNFe().WebServices().StatusServico().xMotivo = servicoNoAr ? QStringLiteral("Serviço em Operação")
                                                                       : QStringLiteral("Serviço Paralisado sem Previsão");
        return servicoNoAr;
    }
    // The authority files a registered event in the event folder, as the component does.
    bool EnviarEventos(int lote) override
    {
        const TEventoNFe& ev = ZUZuNFe().EventoNFe();
        // Looks at the first event of the batch alone; the processes tested here send one event at
        // a time.
        const TInfEvento& e = ev.Evento.Items(0).InfEvento;
        // 110111 is the authority's type for a cancellation and 110110 the one for a correction
        // letter. Everything that is not a cancellation is logged and filed as a letter.
        const QString tipo = e.tpEvento == teCancelamento ? QStringLiteral("110111") : QStringLiteral("110110");
        // A sequence left at zero counts as the first event, so that a cancellation is logged and
        // filed with sequence 1.
        const int seq = e.nSeqEvento == 0 ? 1 : e.nSeqEvento;
        chamadas << QStringLiteral("Evento:%1:%2:%3:%4").arg(lote).arg(tipo, e.chNFe).arg(seq);
        // Keeps the text that would have been sent, so that tests can check it was trimmed: "
        // Nota emitida em duplicidade  " must arrive without the outer blanks.
        justificativaEnviada = e.tpEvento == teCancelamento ? e.detEvento.xJust : e.detEvento.xCorrecao;
        if (cStatEvento == 135 || cStatEvento == 136 || cStatEvento == 155) {
            // The event carries the key with its "NFe" prefix, and it is logged that way above.
            // File names use the digits alone, so the prefix is dropped here.
            const QString chave = QString(e.chNFe).remove(QStringLiteral("NFe"));
            const QString pasta = QDir(CaminhoXML()).filePath(QStringLiteral("NFe/Evento_Log"));
            QDir().mkpath(pasta);
            // The name is type, key and two-digit sequence, such as "110110", the 44 digits and
            // "03-procEventoNFe.xml". The tests expect the window to keep a copy under this same
            // name in Cancelado or CCe, so the padding must match on both sides.
            QFile f(pasta + QStringLiteral("/%1%2%3-procEventoNFe.xml").arg(tipo, chave).arg(seq, 2, 10, QLatin1Char('0')));
            if (f.open(QIODevice::WriteOnly)) f.write(ProcEvento(tipo, chave, seq, cStatEvento).toUtf8());
        }
        // True also for a refused event: the request reached the service, and the refusal is told
        // by the status in RespostaEventos(). The window must not take this result for a
        // registration.
        return true;
    }
    RespostaEvento RespostaEventos() override
    {
        RespostaEvento r;
        // The batch status is 128 in every case and the event's own status is apart from it.
        // Mixing the two would turn a refusal such as 573 into a success.
        r.cStatLote = 128;
        r.retWS = QStringLiteral("<retEnvEvento><cStat>128</cStat></retEnvEvento>");
        r.cStat = cStatEvento;
        r.xMotivo = motivoEvento;
        // A refused event has no protocol number. The condition repeats the one in
        // EnviarEventos(), and the two must change together, or an event would have a file and no
        // protocol.
        r.nProt = cStatEvento == 135 || cStatEvento == 136 || cStatEvento == 155 ? QStringLiteral("135240000000777") : QString();
        return r;
    }
    bool ExecutarInutilizacao() override
    {
        const TNFeInutilizacao& i = ZUZuNFe().WebServices().Inutilizacao();
        // Logged in the order CNPJ, year, series, first number, last number and justification.
        // Voiding a single note shows the same number twice, as in ":123:123:".
        chamadas << QStringLiteral("Inutilizar:%1:%2:%3:%4:%5:%6").arg(i.CNPJ).arg(i.Ano).arg(i.Serie).arg(i.NumeroInicial).arg(i.NumeroFinal)
                        .arg(i.Justificativa());
        // False for every code but 102, including 563, which the window must nevertheless treat as
        // voided. The window therefore has to decide by the status code and not by this result.
        return cStatInutilizacao == 102;
    }
    RespostaWS RespostaInutilizacao() override
    {
        return {cStatInutilizacao, cStatInutilizacao == 102 ? QStringLiteral("Inutilização de número homologado")
                                                           : QStringLiteral("Rejeição: Numeração já inutilizada")};
    }

    // The SAT device: the library's state, the status answer and the receipts printed.
    bool SATInicializado() override { return satLigado; }
    // Logs each switch before applying it, so a test can tell that the library was turned on even
    // when the process stops right after.
    void DefinirSATInicializado(bool ligado) override
    {
        chamadas << QStringLiteral("SAT:") + (ligado ? QStringLiteral("ligar") : QStringLiteral("desligar"));
        satLigado = ligado;
    }
    void ConsultarStatusOperacionalSAT() override
    {
        chamadas << QStringLiteral("StatusSAT");
        // The device's reply: success, or the refusal of a blocked device.
        ZUZuSAT().Resposta().SetRetornoStr(codigoStatusSAT == 10000
                                               ? QStringLiteral("1|10000|Resposta com Sucesso|0|")
                                               : QStringLiteral("1|%1|SAT bloqueado pelo contribuinte|0|").arg(codigoStatusSAT));
        // A refusal leaves the status record as it was, empty or filled by an earlier query. This
        // lets a test show that the window does not print those old values as if the device had
        // just given them.
        if (codigoStatusSAT != 10000) return;
        TZUZuSATStatus& st = ZUZuSAT().Status();
        st.NSERIE = QStringLiteral("900004019");
        st.LAN_MAC = QStringLiteral("00:11:22:33:44:55");
        st.STATUS_LAN = lanCONECTADO;
        st.NIVEL_BATERIA = batMEDIO;
        st.MT_TOTAL = QStringLiteral("4 GB");
        st.MT_USADA = QStringLiteral("1 GB");
        st.VER_SB = QStringLiteral("01.00.00");
        st.VER_LAYOUT = QStringLiteral("00.07");
        st.ULTIMO_CFe = QStringLiteral("35240311222333000181599000040190000123456789");
        st.ESTADO_OPERACAO = opBLOQUEIO_SEFAZ;
    }
    // Logs the ID of the sale now loaded in the component, which shows that the right sale was
    // printed and not just that some receipt was.
    void ImprimirExtratoSAT() override { chamadas << QStringLiteral("Extrato:") + ZUZuSAT().CFe().infCFe.ID; }
    QString GerarCancelamentoCFe() override
    {
        // The real method runs first, so whatever it does to the component still happens; then the
        // result is dropped if the test asks for an empty cancellation.
        const QString xml = TfProgresso_NFe_NFCe::GerarCancelamentoCFe();
        return cancelamentoVazio ? QString() : xml;
    }

public:
    QString justificativaEnviada;
    bool satLigado = false;
    bool cancelamentoVazio = false;
    int codigoStatusSAT = 10000;

private:

private:
    // Plays the authority's answer on the first note: fills its protocol and writes its XML again.
    // Used by both the sending and the query, with the status each one is scripted to give.
    // Without a note there is nothing to answer, and the call returns with no change.
    void protocolar(int cStat)
    {
        TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
        if (notas.Count() == 0) return;
        NotaFiscal& n = notas.Items(0);
        n.NFe.procNFe.cStat = cStat;
        n.NFe.procNFe.chNFe = n.NumID();
        n.NFe.procNFe.xMotivo = QStringLiteral("motivo");
        n.NFe.procNFe.tpAmb = taHomologacao;
        n.NFe.procNFe.verAplic = QStringLiteral("SP_NFE_PL_009");
        n.NFe.procNFe.dhRecbto = TDateTime(Clock::Now());
        // The number is given just for the statuses the component counts as confirmed. With a
        // rejection such as 204 the note keeps an empty protocol, like a note the authority did
        // not accept.
        n.NFe.procNFe.nProt = REVAzAZa::CstatConfirmada(cStat) ? protocolo : QString();
        // Has to be the last step: the note's text must be built from the completed protocol,
        // since the filed copy is expected to contain the <nProt> set above.
        n.GerarXML();
    }
    bool consultada = false;
};

// Common ground of all the tests: note 500 with three items to supplier 50, the issuer's settings,
// and a window whose printer, mail, internet, web service and code draw are played. A test changes
// rows, settings or script, runs a process on the window, and then reads the window's fields, the
// logs and the files in the temporary folder. Process-wide settings and hooks changed here are put
// back in TearDown().
class ProcessosNFe : public nota_teste::NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        Clock::SetPausas(false);
        // The check reads the fixture's `internet` flag each time it is called, so a test can cut
        // the connection halfway. The lambda holds a pointer to this fixture, so TearDown() must
        // take it out before the fixture is gone.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] { return internet; };
        // The numeric code of the key is normally drawn. With a fixed draw the same note gets the
        // same key every time, with 00004242 in the code's place.
        DefinirSorteioCodigoNumerico([] { return 4242; });
        // The city code that the recipient must show as cMun, 3550308, comes from this column.
        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 9001");
        // Applies to every supplier. The postcode and phone are stored with punctuation on
        // purpose: the window has to bring them to "01234567" and "11 34567890".
        exec("update FORNECEDOR set ENDERECO = 'Rua das Flores', ENDERECONUM = '12', BAIRRO = 'Centro', CEP = '01.234-567', "
             "FONE1 = '(11) 3456-7890', EMAIL1 = 'compras@doces.com.br'");
        exec("update FORNECEDOR set CNPJ = '11.222.333/0001-81' where ID = 50");
        // The foreign recipient: another country and a document with a letter and a hyphen, which
        // must reach the note as the foreign ID "P998877".
        exec("update FORNECEDOR set CNPJ = 'P-998877', ID_PAIS = 2 where ID = 51");
        exec("update FORNECEDOR set CNPJ = '22.333.444/0001-81' where ID = 52");
        // A private person: the empty CNPJ makes the window fall back on the CPF, and the
        // recipient becomes a non-contributor.
        exec("update FORNECEDOR set CNPJ = '', CPF = '529.982.247-25' where ID = 53");
        // Two lengths of abbreviation are needed. A unit of two letters gets an "x" as the taxable
        // unit ("UN" gives "UNx"), while one of three characters is kept ("CX1").
        exec("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (901, 'Unidade', 'UN') matching (ID)");
        exec("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (902, 'Caixa', 'CX1') matching (ID)");
        exec("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') matching (ID)");
        exec("update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)");
        exec("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)");
        exec("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
        // Three kinds of product: 21 has a maker's reference, used as its code; 22 has none and a
        // description of 150 characters, too long for the note's field; 23 has neither
        // peculiarity.
        produto(21, 901, "REF-21", "BALAO");
        produto(22, 902, "", "VELA", QString(150, QLatin1Char('L')));
        produto(23, 901, "", "CHAPEU");
        // Note 500: 2 x 10 with a surcharge of 5, 1 x 30 less 1, 4 x 10 (an item's total is net of
        // its discount, its surcharge apart): products 25 + 30 + 40 = 95, total 95 - 1 = 94.
        notaRow(500, "S", "V", QVariant(), nota_teste::kHoje, 50, "000000123");
        item(1, 21, 2, "10", "0", "5", "20", "0102");
        item(2, 22, 1, "30", "1", "0", "29", "0102");
        item(3, 23, 4, "10", "0", "0", "40", "0102");
        // The note's header is totalled from its items, so this must run after all three are
        // inserted. Tests that change items and depend on the header run it again.
        exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {500}));

        // One settings object is shared by the whole process, and the windows read from it. A test
        // may change it freely after this point, because TearDown() empties it.
        TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
        // Every file a process writes goes under this test's own temporary folder, so no test
        // finds the files of another.
        c.Caminho_Salvar_XML = pastas.filePath(QStringLiteral("xml"));
        c.Caminho_SCHEMAS = PastaEsquemas();
        c.Versao_Processo_Emissao = QStringLiteral("4.00");
        c.WebService_UF = QStringLiteral("SP");
        // Environment 2 is the authority's trial environment (homologação). It matches the
        // taHomologacao that the played protocol carries.
        c.WebService_AMBIENTE = 2;
        c.Salvar_XML = QStringLiteral("S");
        c.Emit_CNPJ = QStringLiteral("33444555000181");
        c.Emit_IE = QStringLiteral("110042490114");
        c.Emit_Razao = QStringLiteral("Buffet Alegria Ltda");
        c.Emit_Fantsia = QStringLiteral("Alegria");
        c.Emit_Telefone = QStringLiteral("1133334444");
        c.Emit_CEP = QStringLiteral("01001000");
        c.Emit_UF = QStringLiteral("SP");
        c.Emit_Logradouro = QStringLiteral("Rua A");
        c.Emit_Logra_numero = QStringLiteral("10");
        c.Emit_Bairro = QStringLiteral("Se");
        c.Emit_CodigoCidade = 3550308;
        c.Emit_Cidade = QStringLiteral("Sao Paulo");
        c.Emit_CodigoPais = 1058;
        c.Emit_Pais = QStringLiteral("BRASIL");
        // "S" puts the issuer under Simples Nacional, where items carry a CSOSN such as 0102.
        // Tests of the normal regime change it to "R" before they fill the note.
        c.Emit_TipoRegime = QStringLiteral("S");
        c.UsarDescr_Longa_NF = QStringLiteral("S");
        c.Email_Servidor_SMTP = QStringLiteral("smtp.exemplo.com.br");
        c.Email_PORTA = 587;
        c.Email_USUARIO = QStringLiteral("nfe@alegria.com.br");
        c.Email_SENHA = QStringLiteral("segredo");
        c.Email_Assunto = QStringLiteral("NF-e Alegria");
        c.Email_Texto = QStringLiteral("Obrigado pela preferência.");

        novaJanela();
    }
    void TearDown() override
    {
        // The window goes first, while the settings and hooks it uses, and the printer and mail
        // objects it points to, still exist.
        j.reset();
        // The settings singleton is left as the other tests expect it: empty.
        TConfiguracao_NFe_NFCe::GetInstance()->TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        // The settings object joins two bases, so each is assigned a newly built value. Clearing
        // just one would leave either the issuer's data or the NF-e options to the next test.
        TConfiguracao_NFe_NFCe::GetInstance()->TConfiguracaoEmitente::operator=(TConfiguracaoEmitente());
        // An empty function gives the code draw back to its normal source; left fixed, every later
        // test in the process would write keys with the same code.
        DefinirSorteioCodigoNumerico({});
        RestaurarConexaoRemotaServicos();
        RestaurarServicoCFeRemoto();
        SetProgramFolderForTests(QString());
        Clock::SetPausas(true);
        NotaFiscalTest::TearDown();
    }
    // A new window with the caller's fields of note 500 to supplier 50.
    void novaJanela()
    {
        // The old window is destroyed once the new one exists. All script fields, logged calls and
        // caller's fields start afresh, whereas `danfe` and `mail` are shared by all windows and
        // keep their records until a test clears them.
        j = std::make_unique<JanelaDupla>();
        j->ZUZuNFe().SetDANFE(&danfe);
        j->ZUZuNFe().SetMAIL(&mail);
        j->Modulo_Emissao_Sistema = P::mNotaSaida;
        j->iID_Destinatario = 50;
        j->iID_Nota_ou_Cupom = 500;
        // Eight digits here against nine in the table ("000000123"). The window passes this text
        // on as the batch number and shows it in its messages, while the note itself gets the
        // number 123.
        j->sNumNF = QStringLiteral("00000123");
        j->iSerie = 1;
        j->sCFOPCompleta = QStringLiteral("VENDA");
        j->dtDataEntrada = j->dtDataSaida = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        // The caller hands the totals over as text with a decimal point. They are filled with zero
        // and not left empty because the validation refuses an empty total, as one of the tests
        // shows with the note's total.
        for (QString* t : {&j->Total_ICMSTot_vBC, &j->Total_ICMSTot_vICMS, &j->Total_ICMSTot_vBCST, &j->Total_ICMSTot_vST,
                           &j->Total_ICMSTot_vFrete, &j->Total_ICMSTot_vSeg, &j->Total_ICMSTot_vIPI, &j->Total_ICMSTot_vPIS,
                           &j->Total_ICMSTot_vCOFINS, &j->Total_ICMSTot_vOutro, &j->Total_ICMSTot_vII})
            *t = QStringLiteral("0.00");
        // Agrees with the rows of note 500: 25 + 30 + 40 = 95 of products, less the 1.00 of the
        // second item, gives 94.
        j->Total_ICMSTot_vProd = QStringLiteral("95.00");
        j->Total_ICMSTot_vDesc = QStringLiteral("1.00");
        j->Total_ICMSTot_vNF = QStringLiteral("94.00");
        j->Total_Desc_Geral = 1;
    }
    static QString PastaEsquemas()
    {
        // The environment variable wins when set. Otherwise the root is taken as two folders above
        // this source file, which holds as long as the file stays in tests/fiscal.
        const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
        const QString topo = raiz.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..") : raiz;
        return QDir(topo + QStringLiteral("/nfe/schemas/PL_009_V4")).absolutePath();
    }
    // Without a long description the product gets the short one plus " LONGO", so that a test can
    // tell which of the two the note used. An empty reference makes the note fall back on the
    // product's ID as its code.
    void produto(int id, int unidade, const char* ref, const char* descricao, const QString& longa = QString())
    {
        exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                            "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, "
                            "ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST) values (?, 0, 1, 900, ?, 900, 900, '', ?, ?, ?, 1, 1, 1, "
                            "'S', '5.102', 1, 0, 'N', '0102')"),
             {id, unidade, QString::fromLatin1(descricao),
              longa.isEmpty() ? QString::fromLatin1(descricao) + QStringLiteral(" LONGO") : longa, QString::fromLatin1(ref)});
    }
    // Inserts into note 500 alone, with a fixed CFOP and NCM. The total is given by the caller and
    // not computed, and must leave out the surcharge: 2 x 10 with a surcharge of 5 is passed as
    // 20. Amounts travel as text and are converted by the database.
    void item(int id, int produto, int qtd, const char* unitario, const char* desconto, const char* acrescimo, const char* total,
              const char* cst)
    {
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
             "VALOR_ACRESCIMO, VALOR_TOTAL, CST, NCM) values (?, 500, ?, '5.102', ?, ?, ?, ?, ?, ?, '95059000')",
             {id, produto, qtd, QString::fromLatin1(unitario), QString::fromLatin1(desconto), QString::fromLatin1(acrescimo),
              QString::fromLatin1(total), QString::fromLatin1(cst)});
    }
    // The three reading steps and the filling, as the processes run them.
    TNFe& Preenche()
    {
        // Empties the component first, so that a second call on the same window does not leave the
        // earlier note at index 0. The reference returned belongs to the component: it dies with
        // the next call or with the window, so tests that build a new window must fill again.
        j->ZUZuNFe().NotasFiscais().Clear();
        j->PreencherDestinatario();
        EXPECT_TRUE(j->SelecionarItens());
        // The validation comes between reading and filling, since it checks the fields the two
        // steps before it loaded. Its complaints are written to the memo, which is printed if the
        // step fails.
        EXPECT_TRUE(j->ValidarDados()) << j->MemoInfo->toPlainText().toStdString();
        EXPECT_TRUE(j->PreencherNFe());
        return j->ZUZuNFe().NotasFiscais().Items(0).NFe;
    }
    void Transmite()
    {
        // The configuration must come before the transmission: it hands the folders, environment
        // and mail account to the component, which a new window has not received yet.
        j->ConfigurarNFe();
        j->TransmitirNFe();
    }
    QString Autorizada(const QString& nome) const
    {
        return QDir(pastas.filePath(QStringLiteral("xml/NFe/Autorizada"))).filePath(nome);
    }
    QStringList Autorizadas() const { return QDir(pastas.filePath(QStringLiteral("xml/NFe/Autorizada"))).entryList(QDir::Files); }

    // An authorised note (transmitted in this test); its key, and a fresh window for the
    // next process on it.
    QString Autoriza()
    {
        // Transmission itself prints and mails, so the records are emptied below. Afterwards a
        // count of one message means the message of the process under test.
        Transmite();
        EXPECT_TRUE(j->bProcesso_Geracao_OK);
        const QString chave = j->sChaveAcessoNFe;
        novaJanela();
        mail.enviados = 0;
        danfe.pedidos.clear();
        dialogs.service->shown.clear();
        // The key is kept with its "NFe" prefix, 47 characters in all. Callers take mid(3) of it
        // whenever they need a file name.
        j->sChaveAcessoNFe = chave;
        j->EditChave->setText(chave);
        j->sCNPJ = QStringLiteral("33444555000181");
        return chave;
    }
    QString Pasta(const QString& sub) const { return QDir(pastas.filePath(QStringLiteral("xml"))).filePath(sub); }

    // Read by the hook set in SetUp(); setting it to false cuts the connection for whichever
    // window is open.
    bool internet = true;
    QTemporaryDir pastas;
    DanfeGravador danfe;
    MailGravador mail;
    // Declared after the printer and the mail component, so that it is destroyed before them even
    // if TearDown() did not release it: the window keeps pointers to both.
    std::unique_ptr<JanelaDupla> j;
};

// ---------------------------------------------------------------- filling

TEST_F(ProcessosNFe, TheRecipientRowDecidesDocumentContributorDestinationAndExport)
{
    // Expected reading of each row: 50 has a state registration and is in the issuer's state; 52
    // has a CNPJ without registration and is taken as exempt; 53 is a person with a CPF; 51 is
    // abroad. For 51 the document must also lose its hyphen.
    const struct {
        int id;
        const char* doc;
        const char* ie;
        TfisindIEDest ind;
        TfisDestinoOperacao dest;
    } casos[] = {
        {50, "11222333000181", "123", inContribuinte, doInterna},
        {52, "22333444000181", "", inIsento, doInterestadual},
        {53, "52998224725", "", inNaoContribuinte, doInterestadual},
        {51, "P998877", "", inNaoContribuinte, doExterior},
    };
    // Given for every recipient, also the domestic ones, to show that the export data reaches the
    // note just when the recipient is abroad.
    j->exporta_UFembarq = QStringLiteral("SP");
    j->exporta_xLocEmbarq = QStringLiteral("Porto de Santos");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        // The window is the same for the four recipients, so each pass also shows that the fields
        // of the one before are replaced. The foreign one comes last, after three domestic ones.
        j->iID_Destinatario = c.id;
        const TNFe& n = Preenche();
        const bool exterior = c.dest == doExterior;
        EXPECT_EQ(j->Dest_CNPJCPF, QString::fromLatin1(c.doc));
        EXPECT_EQ(j->Dest_EnderDest_CEP, QStringLiteral("01234567"));
        EXPECT_EQ(j->Dest_EnderDest_Fone, QStringLiteral("11 34567890"));
        EXPECT_EQ(j->Dest_EnderDest_cMun, QStringLiteral("3550308"));
        EXPECT_EQ(n.Dest.indIEDest, c.ind);
        EXPECT_EQ(n.Dest.IE, QString::fromLatin1(c.ie));
        EXPECT_EQ(n.Ide.idDest, c.dest);
        // The document goes to one of two places: CNPJCPF for a domestic recipient, the foreign ID
        // for one abroad. The other must stay empty.
        EXPECT_EQ(n.Dest.CNPJCPF, exterior ? QString() : QString::fromLatin1(c.doc));
        EXPECT_EQ(n.Dest.idEstrangeiro, exterior ? QString::fromLatin1(c.doc) : QString());
        EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.orig, exterior ? oeEstrangeiraImportacaoDireta : oeNacional);
        // The item row says 0102 in every case. For a recipient abroad the window is expected to
        // declare code 300 and a foreign origin instead, without touching the row.
        EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CSOSN, exterior ? csosn300 : csosn102);
        EXPECT_EQ(n.exporta.UFembarq, exterior ? QStringLiteral("SP") : QString());
        // The place of dispatch is not given by the caller: it is the issuer's street and number,
        // "Rua A" and "10".
        EXPECT_EQ(n.exporta.xLocDespacho, exterior ? QStringLiteral("Rua A 10") : QString());
    }
}

TEST_F(ProcessosNFe, TheItemRowsGiveUnitsPricesDescriptionsAndDiscounts)
{
    // The whole discount of 11 is made of 10 over the entire note and the 1.00 that belongs to the
    // second item. The two figures must agree with each other for the shares below to add up.
    j->Total_Desc_Global = 10;
    j->Total_Desc_Geral = 11;
    const TNFe& n = Preenche();
    ASSERT_EQ(n.Det.Count(), 3);

    // The first item as a whole: its own code, a taxable unit "UNx", the surcharge of 5.00 on
    // 2 units in the unit price, the first share of the global discount.
    TNFe esperada;
    TProd& p = esperada.Det.Add().Prod;
    p.nItem = 1;
    p.cProd = QStringLiteral("REF-21");
    p.cEAN = p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = QStringLiteral("BALAO LONGO");
    p.NCM = QStringLiteral("95059000");
    p.CFOP = QStringLiteral("5.102");
    p.uCom = QStringLiteral("UN");
    p.uTrib = QStringLiteral("UNx");
    p.qCom = p.qTrib = Money(2);
    // (2 x 10 + 5) / 2 = 12.50, so that quantity times unit price gives the product value of 25.00
    // without a separate surcharge.
    p.vUnCom = p.vUnTrib = 12.5;
    p.vProd = Money(25);
    // 10.00 / 3 is 3.33 with one cent left over, and the first item takes that cent: 3.34 + 3.33 +
    // 3.33 = 10.00.
    p.vDesc = Money::parse(QStringLiteral("3.34"));
    // Compares the whole product, so a field not set above must still have its default value in
    // the note. The result lists the differences, which names the field when the test fails.
    EXPECT_EQ(DiferencasModelo(n.Det.Items(0).Prod, p), QStringList());

    const TProd& caixa = n.Det.Items(1).Prod;
    // Without a maker's reference the code is the product's ID padded to four digits: 22 becomes
    // "0022".
    EXPECT_EQ(caixa.cProd, QStringLiteral("0022"));
    EXPECT_EQ(caixa.uTrib, QStringLiteral("CX1"));
    // The description is cut at 119 characters and the full 150 go to the item's additional
    // information. The first item's text fits, so that field stays empty there.
    EXPECT_EQ(caixa.xProd, QString(119, QLatin1Char('L')));
    EXPECT_EQ(n.Det.Items(1).infAdProd, QString(150, QLatin1Char('L')));
    EXPECT_EQ(n.Det.Items(0).infAdProd, QString());
    // 10.00 over three items in cents, the first taking the remainder; the second keeps its own 1.00.
    EXPECT_EQ(caixa.vDesc, Money::parse(QStringLiteral("4.33")));
    EXPECT_EQ(n.Det.Items(2).Prod.vDesc, Money::parse(QStringLiteral("3.33")));
    // 3.34 + 4.33 + 3.33 = 11.00: the total must equal what the items carry, not just the figure
    // the caller gave.
    EXPECT_EQ(n.Total.ICMSTot.vDesc, Money(11));
    EXPECT_EQ(n.Ide.nNF, 123);
}

TEST_F(ProcessosNFe, DeclarationsAndAdditionsGoToTheirOwnItem)
{
    // Adds one import declaration row for a given note and item. Some field names are typed with a
    // trailing blank ("nDI ", "dDesemb "); keep them exactly so, as the fields are looked up by
    // these texts.
    auto declaracao = [this](int id, int nota, int item, const char* numero) {
        TClientDataSet& d = j->cdsDecImportacao;
        d.Append();
        d.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        d.FieldByName(QStringLiteral("ID_NF_CUP")).SetAsInteger(nota);
        d.FieldByName(QStringLiteral("ID_ITEM_NF_CUP")).SetAsInteger(item);
        d.FieldByName(QStringLiteral("nDI ")).SetAsString(QString::fromLatin1(numero));
        d.FieldByName(QStringLiteral("dDesemb ")).SetAsString(QStringLiteral("04/03/2024"));
        d.FieldByName(QStringLiteral("tpViaTransp ")).SetAsInteger(1);
        d.FieldByName(QStringLiteral("tpIntermedio ")).SetAsInteger(1);
        d.Post();
    };
    // An addition refers to its declaration by ID_DI alone and knows nothing of the item. The
    // window has to reach the item through the declaration.
    auto adicao = [this](int di, int numero) {
        TClientDataSet& a = j->cdsAdicao;
        a.Append();
        a.FieldByName(QStringLiteral("ID_DI")).SetAsInteger(di);
        a.FieldByName(QStringLiteral("nAdicao ")).SetAsInteger(numero);
        a.FieldByName(QStringLiteral("nSeqAdic ")).SetAsInteger(1);
        a.Post();
    };
    declaracao(7, 500, 1, "24/0001-1");
    declaracao(8, 500, 2, "24/0002-2");
    // Belongs to note 999, although its item number is also 1. Neither it nor its addition 4 may
    // show up on the first item of note 500; matching by item number alone would bring in two
    // declarations.
    declaracao(9, 999, 1, "24/0003-3");
    adicao(7, 1);
    adicao(7, 2);
    adicao(8, 3);
    adicao(9, 4);
    const TNFe& n = Preenche();
    const TDICollection& d1 = n.Det.Items(0).Prod.DI;
    ASSERT_EQ(d1.Count(), 1);
    // "24/0001-1" keeps its digits, 2400011, and gets a 2 in front: 22400011.
    EXPECT_EQ(d1.Items(0).nDi, QStringLiteral("22400011"));
    // The date text is day first: "04/03/2024" is 4 March and not 3 April.
    EXPECT_EQ(d1.Items(0).dDesemb.toQDateTime().date(), QDate(2024, 3, 4));
    ASSERT_EQ(d1.Items(0).adi.Count(), 2);
    EXPECT_EQ(d1.Items(0).adi.Items(1).nAdicao, 2);
    ASSERT_EQ(n.Det.Items(1).Prod.DI.Count(), 1);
    EXPECT_EQ(n.Det.Items(1).Prod.DI.Items(0).adi.Count(), 1);
    EXPECT_EQ(n.Det.Items(2).Prod.DI.Count(), 0);
    // The filling uses up both datasets, including the row of note 999. A test that fills the note
    // a second time has to append the rows again.
    EXPECT_EQ(j->cdsDecImportacao.RecordCount(), 0);
    EXPECT_EQ(j->cdsAdicao.RecordCount(), 0);
}

TEST_F(ProcessosNFe, TheWrittenNoteHasTheDrawnCodeAndPassesTheSchema)
{
    // Layout 4.00 asks for the payment group; the caller gives one line.
    j->cdsPagamentos.Append();
    // The payment must cover the note: its value of 94 is the same as the note's total.
    j->cdsPagamentos.FieldByName(QStringLiteral("tPag")).SetAsInteger(1);
    j->cdsPagamentos.FieldByName(QStringLiteral("vPag")).SetAsFloat(94);
    j->cdsPagamentos.Post();
    TNFe& n = Preenche();
    NotaFiscal& nota = j->ZUZuNFe().NotasFiscais().Items(0);
    // This test does not call ConfigurarNFe(), so the schema folder has to be given to the
    // component by hand for Validar() to find it.
    j->ZUZuNFe().Configuracoes().Arquivos().SetPathSchemas(PastaEsquemas());
    const QString xml = nota.GerarXML();
    EXPECT_EQ(n.Ide.cNF, 4242);
    EXPECT_NE(n.Ide.cNF, n.Ide.nNF);
    // In the ID, "NFe" takes three characters and the state, month, CNPJ, model, series, number
    // and emission type take 2 + 4 + 14 + 2 + 3 + 9 + 1 = 35. The eight digits of the code
    // therefore start at position 38.
    EXPECT_EQ(n.infNFe.ID.mid(38, 8), QStringLiteral("00004242")) << n.infNFe.ID.toStdString();
    EXPECT_EQ(nota.Alertas(), QString());
    // A signature block of dummy values, which the schema requires, in front of "</NFe>".
    TSignature s;
    s.URI = n.infNFe.ID.mid(3);
    s.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    s.SignatureValue = QStringLiteral("AAAA");
    s.X509Certificate = QStringLiteral("AAAA");
    s.GerarXML();
    QString assinada = xml;
    // The schema wants the signature as a sibling after the note's content, within the NFe
    // element. The position is looked up in the text just written, so the XML must be complete
    // before this.
    assinada.insert(assinada.indexOf(QStringLiteral("</NFe>")), s.Gerador.ArquivoFormatoXML);
    nota.SetXMLOriginal(assinada);
    // Validar() checks the text set on the line above. The dummy values fit the shapes the schema
    // asks for; whether a signature is genuine is no part of this check.
    EXPECT_NO_THROW(nota.Validar()) << nota.ErroValidacaoCompleto().toStdString();
}

// ---------------------------------------------------------------- transmission

// The sum of the amounts of tag `tag` inside every block `bloco` of `xml`.
Money SomaNosBlocos(const QString& xml, const QString& bloco, const QString& tag)
{
    // Starts at zero and stays there when no block or tag is found, so an expected "0" also covers
    // a tag that was not written at all. The amounts are added as Money, which spares the
    // comparison the error of binary fractions.
    Money soma;
    // The name is matched up to its ">", so "ICMS" does not catch <ICMSTot> and items and totals
    // can be added apart. The shortest match keeps each item's block separate. The dot does not
    // cross a line break, so a block must be on one line.
    const QRegularExpression blocos(QStringLiteral("<%1>(.*?)</%1>").arg(bloco));
    const QRegularExpression valor(QStringLiteral("<%1>([0-9.]+)</%1>").arg(tag));
    for (auto b = blocos.globalMatch(xml); b.hasNext();) {
        const QString dentro = b.next().captured(1);
        for (auto v = valor.globalMatch(dentro); v.hasNext();) soma += Money::parse(v.next().captured(1));
    }
    return soma;
}

TEST_F(ProcessosNFe, TheIcmsTotalsOfTheWrittenNoteAreTheSumsOfItsItems)
{
    // Set before the items are calculated, because the window reads the regime from the settings
    // while the calculation gets it in its input; the two must say the same.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime = QStringLiteral("R");
    exec("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 500");
    // The items as "Gravar Item" writes them (into the note while it is in edition, then closed):
    // T, R, ST rate and margin, CST.
    exec("update NOTAFISCAL set STATUS_NOTA = 'E' where ID = 500");
    struct Item {
        int produto;
        const char *total, *reducao, *st, *mva, *cst;
    };
    const Item itens[] = {
        {21, "100", "0", "18", "40", "010"},  // base 100, ICMS 18, ST base 140, ST 25.20 - 18 = 7.20
        {22, "100", "20", "0", "0", "020"},   // base 80, ICMS 14.40
        {23, "50", "20", "18", "40", "070"},  // base 40, ICMS 7.20, ST base 70, ST 12.60 - 7.20 = 5.40
    };
    for (const Item& i : itens) {
        NotaFiscalItemCalculo::TEntradaItem e;
        e.quantidade = Money(1);
        // With a quantity of 1 the unit price is also the item's total, which keeps the figures in
        // the comments above easy to follow.
        e.unitario = e.total = Money::parse(QString::fromLatin1(i.total));
        e.aliquotaICMS = Money(18);
        e.reducao = Money::parse(QString::fromLatin1(i.reducao));
        e.aliquotaST = Money::parse(QString::fromLatin1(i.st));
        e.mvaST = Money::parse(QString::fromLatin1(i.mva));
        e.cst = QString::fromLatin1(i.cst);
        e.ncm = QStringLiteral("95059000");
        e.cfop = QStringLiteral("5.102");
        e.regime = QStringLiteral("R");
        NotaFiscalItemGravacao::TGravacaoItem g;
        g.idNota = 500;
        g.idProduto = i.produto;
        g.item = NotaFiscalItemCalculo::CalculaItem(e);
        NotaFiscalItemGravacao::GravaItem(DMServer->Conexao(), g);
    }
    exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 500");
    // The note's totals as its emission hands them over.
    const auto cabecalho = [this](const char* coluna) {
        // The column's text goes to the window as it is, so these totals come from the database
        // and not from numbers typed into the test.
        return value(QStringLiteral("select %1 from NOTAFISCAL where ID = 500").arg(QString::fromLatin1(coluna))).toString();
    };
    j->Total_ICMSTot_vBC = cabecalho("BASE_CALC_ICMS");
    j->Total_ICMSTot_vICMS = cabecalho("VALOR_ICMS");
    j->Total_ICMSTot_vBCST = cabecalho("BASE_CALC_ICMS_ST");
    j->Total_ICMSTot_vST = cabecalho("VALOR_ICMS_ST");
    j->Total_ICMSTot_vProd = cabecalho("VALOR_TOTAL_PRODUTOS");
    j->Total_ICMSTot_vDesc = QStringLiteral("0.00");
    j->Total_ICMSTot_vNF = cabecalho("VALOR_TOTAL_NOTA");
    j->Total_Desc_Geral = 0;
    Preenche();
    const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
    // The sums by hand: base 100 + 80 + 40 = 220; ICMS 18 + 14.40 + 7.20 = 39.60; ST base 140 + 70
    // = 210; ST 7.20 + 5.40 = 12.60. The ST value has one tag in the items, vICMSST, and another
    // in the total, vST, hence the two names in each row.
    const struct {
        const char *item, *total, *esperado;
    } campos[] = {{"vBC", "vBC", "220"}, {"vICMS", "vICMS", "39.6"}, {"vBCST", "vBCST", "210"}, {"vICMSST", "vST", "12.6"}};
    for (const auto& c : campos) {
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMS"), QString::fromLatin1(c.item)), Money::parse(QString::fromLatin1(c.esperado)))
            << c.item;
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QString::fromLatin1(c.total)), Money::parse(QString::fromLatin1(c.esperado)))
            << c.total;
    }
    // Each item declares its reduction and margin beside the base they give.
    EXPECT_TRUE(xml.contains(QStringLiteral("<pRedBC>20.0000</pRedBC><vBC>80.00</vBC>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<pRedBC>20.0000</pRedBC><vBC>40.00</vBC>")));
    // Two and not three: the item with CST 020 has no tax substitution and declares no margin.
    EXPECT_EQ(xml.count(QStringLiteral("<pMVAST>40.0000</pMVAST>")), 2);
    // 250 of goods + 12.60 of ICMS-ST.
    EXPECT_EQ(Money::parse(cabecalho("VALOR_TOTAL_NOTA")), Money::parse(QStringLiteral("262.6")));
}

// Whatever the regime and the CFOP's PIS/COFINS incidence, the NF-e's ICMS, PIS and COFINS
// totals are what its items declare: two items of 100.00 at ICMS 18 % written as "Gravar Item"
// writes them, with the note's totals as its emission hands them over.
TEST_F(ProcessosNFe, TheIcmsPisAndCofinsTotalsAreWhatTheItemsDeclareInEveryRegime)
{
    const struct {
        const char *regime, *cst1, *cst2, *incide;
        const char *icms, *pis, *cofins;  // the sums a person expects in items and totals
    } casos[] = {
        {"R", "000", "000", "S", "36", "3.3", "15.2"},   // 18 + 18; 1.65 + 1.65; 7.60 + 7.60
        {"R", "000", "040", "S", "18", "3.3", "15.2"},   // the exempt item declares no ICMS
        {"R", "000", "000", "N", "36", "0", "0"},        // no incidence: CST 49 without values
        {"S", "0102", "0102", "S", "0", "0", "0"},       // CSOSN 102 declares no ICMS; PIS 99
        {"S", "0900", "0102", "S", "18", "0", "0"},      // only CSOSN 900 declares it
        {"P", "0102", "0102", "S", "36", "3.3", "15.2"}, // over the limit: CST 900 with values
        {"P", "0102", "0102", "N", "36", "0", "0"},      // PIS computed but not declared
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regime) + " " + c.cst1 + "/" + c.cst2 + " " + c.incide);
        // The window takes the regime from here and the item calculation from e.regime below. Both
        // come from the same case, since a difference would make items and totals follow different
        // rules.
        TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime = QString::fromLatin1(c.regime);
        exec("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 500");
        exec("update NOTAFISCAL set STATUS_NOTA = 'E' where ID = 500");
        int k = 0;
        for (const char* cst : {c.cst1, c.cst2}) {
            NotaFiscalItemCalculo::TEntradaItem e;
            e.quantidade = Money(1);
            e.unitario = e.total = Money(100);
            e.aliquotaICMS = Money(18);
            e.cst = QString::fromLatin1(cst);
            e.ncm = QStringLiteral("95059000");
            e.cfop = QStringLiteral("5.102");
            e.regime = QString::fromLatin1(c.regime);
            e.incidePisCofins = QString::fromLatin1(c.incide) == QLatin1String("S");
            e.emitPIS = Money::parse(QStringLiteral("1.65"));
            e.emitCOFINS = Money::parse(QStringLiteral("7.6"));
            NotaFiscalItemGravacao::TGravacaoItem g;
            g.idNota = 500;
            // The first item is of product 21 and the second of product 23, so the two rows differ
            // by more than their CST.
            g.idProduto = ++k == 1 ? 21 : 23;
            g.item = NotaFiscalItemCalculo::CalculaItem(e);
            NotaFiscalItemGravacao::GravaItem(DMServer->Conexao(), g);
        }
        exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 500");
        const auto cabecalho = [this](const char* coluna) {
            return value(QStringLiteral("select %1 from NOTAFISCAL where ID = 500").arg(QString::fromLatin1(coluna))).toString();
        };
        // A window of its own for each case, so that no total or flag of the previous regime is
        // left in it. Being new, it also needs its PIS/COFINS flag and all its totals set again.
        novaJanela();
        j->sIncide_PIS_Confins = QString::fromLatin1(c.incide);
        j->Total_ICMSTot_vBC = cabecalho("BASE_CALC_ICMS");
        j->Total_ICMSTot_vICMS = cabecalho("VALOR_ICMS");
        j->Total_ICMSTot_vPIS = cabecalho("VALOR_PIS");
        j->Total_ICMSTot_vCOFINS = cabecalho("VALOR_COFINS");
        j->Total_ICMSTot_vProd = cabecalho("VALOR_TOTAL_PRODUTOS");
        j->Total_ICMSTot_vDesc = QStringLiteral("0.00");
        j->Total_ICMSTot_vNF = cabecalho("VALOR_TOTAL_NOTA");
        j->Total_Desc_Geral = 0;
        Preenche();
        const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
        // One expected figure serves both places: the sum over the items and the note's total. A
        // total that holds a tax which the items do not declare fails here, as in the "P" case
        // without incidence, where PIS is computed but must show as zero.
        const struct {
            const char *bloco, *tag, *esperado;
        } campos[] = {{"ICMS", "vICMS", c.icms}, {"PIS", "vPIS", c.pis}, {"COFINS", "vCOFINS", c.cofins}};
        for (const auto& f : campos) {
            const Money esperado = Money::parse(QString::fromLatin1(f.esperado));
            EXPECT_EQ(SomaNosBlocos(xml, QString::fromLatin1(f.bloco), QString::fromLatin1(f.tag)), esperado) << f.tag << " items";
            EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QString::fromLatin1(f.tag)), esperado) << f.tag << " total";
        }
        // The ICMS base likewise: 100.00 an item that declares ICMS.
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QStringLiteral("vBC")), SomaNosBlocos(xml, QStringLiteral("ICMS"), QStringLiteral("vBC")));
    }
}

// The note's discount total is the sum of its items' discounts as written, also when the
// caller's figure of the whole discount is stale (a note totalled before its items' discounts
// were kept in the header): the second item's own 1.00 and nothing else.
TEST_F(ProcessosNFe, TheDiscountTotalIsTheSumOfTheItemsDiscounts)
{
    // Just the 1.00 agrees with the rows. With 0.00 the caller knows of no discount, and with 5.00
    // it claims too much; the note must show 1.00 in all three.
    for (double geral : {0.0, 1.0, 5.0}) {
        SCOPED_TRACE(geral);
        j->Total_Desc_Global = 0;
        j->Total_Desc_Geral = geral;
        const TNFe& n = Preenche();
        ASSERT_EQ(n.Det.Count(), 3);
        EXPECT_EQ(n.Total.ICMSTot.vDesc, Money(1));
        const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
        // The product block holds each item's discount, so this compares the written text with
        // itself and not just the model in memory.
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QStringLiteral("vDesc")),
                  SomaNosBlocos(xml, QStringLiteral("prod"), QStringLiteral("vDesc")));
    }
}

// The other expenses of an item ("Vl.Outros") are declared on the item for every recipient, and
// the note's total of them is the items' sum: 10.00 on the first item and 2.50 on the third,
// for a domestic and for a foreign recipient.
TEST_F(ProcessosNFe, EachItemDeclaresItsOtherExpensesAndTheTotalIsTheirSum)
{
    exec("update NOTAFISCAL_ITEM set VALOR_OUTRO = 10 where ID_NOTAFISCAL = 500 and ID = 1");
    exec("update NOTAFISCAL_ITEM set VALOR_OUTRO = 2.5 where ID_NOTAFISCAL = 500 and ID = 3");
    for (int destinatario : {50, 51}) {  // 51 is abroad
        SCOPED_TRACE(destinatario);
        novaJanela();
        j->iID_Destinatario = destinatario;
        // 10.00 + 2.50, the caller's figure for the whole note. The second item has no such
        // expense and must stay at zero instead of receiving a share.
        j->Total_ICMSTot_vOutro = QStringLiteral("12.50");
        j->exporta_UFembarq = QStringLiteral("SP");
        j->exporta_xLocEmbarq = QStringLiteral("SANTOS");
        const TNFe& n = Preenche();
        ASSERT_EQ(n.Det.Count(), 3);
        EXPECT_EQ(n.Det.Items(0).Prod.vOutro, Money(10));
        EXPECT_EQ(n.Det.Items(1).Prod.vOutro, Money());
        EXPECT_EQ(n.Det.Items(2).Prod.vOutro, Money::parse(QStringLiteral("2.5")));
        const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("prod"), QStringLiteral("vOutro")), Money::parse(QStringLiteral("12.5")));
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QStringLiteral("vOutro")), Money::parse(QStringLiteral("12.5")));
    }
}

// A domestic item that carries IPI declares it: taxed (CST 50 on a sale, 00 on an entry) with its
// base, rate and value, so that the items' IPI adds up to the note's total of it (an item
// declared untaxed beside a total holding its IPI is refused by the authority).
TEST_F(ProcessosNFe, ADomesticItemWithIpiDeclaresItTaxedAndTheItemsAddUpToTheTotal)
{
    // The item's total is 20, so at 10 % its IPI is 2.00. The header is totalled again right
    // after, as the items have changed.
    exec("update NOTAFISCAL_ITEM set TAXA_IPI = 10, VALOR_IPI = VALOR_TOTAL / 10 where ID_NOTAFISCAL = 500 and ID = 1");
    exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {500}));
    // Read back from the row instead of typed in, so that the expected value is what the database
    // kept. The cast to text keeps the decimals exact.
    const Money ipi = Money::parse(value("select cast(VALOR_IPI as varchar(30)) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 500 and ID = 1")
                                       .toString().trimmed());
    const Money base = Money::parse(value("select cast(VALOR_TOTAL as varchar(30)) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 500 and ID = 1")
                                        .toString().trimmed());
    // With an IPI of zero the comparisons of values below would hold for an item that declares
    // nothing, so the test stops here if the row has none.
    ASSERT_GT(ipi, Money());
    for (const auto operacao : {P::obSaida, P::obEntrada}) {
        SCOPED_TRACE(operacao == P::obSaida ? "sale" : "entry");
        novaJanela();
        j->Tipo_Operacao_NF = operacao;
        // Written with two decimals, the form in which the caller hands over all its totals.
        j->Total_ICMSTot_vIPI = ipi.toSqlText(2);
        const TNFe& n = Preenche();
        ASSERT_EQ(n.Det.Count(), 3);
        const TIPI& item = n.Det.Items(0).Imposto.IPI;
        EXPECT_EQ(item.CST, operacao == P::obSaida ? ipi50 : ipi00);
        EXPECT_EQ(item.vBC, base);
        EXPECT_EQ(item.pIPI, Money(10));
        EXPECT_EQ(item.vIPI, ipi);
        const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
        // The IPITrib block is the one of taxed items. An item written as untaxed would have no
        // such block and the sum would be zero.
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("IPITrib"), QStringLiteral("vIPI")), ipi);
        EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QStringLiteral("vIPI")), ipi);
    }
}

// Items whose quantity times unit price falls between cents: each item carries its own
// product rounded half-up to cents, and the note's product total is the sum of the items as
// written, not the note's column summed before rounding (the authority refuses with 564).
TEST_F(ProcessosNFe, EachItemsProductValueIsRoundedToCentsAndTheTotalIsTheirSum)
{
    exec("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 500");
    const struct {
        const char *quantidade, *unitario, *esperado;
    } itens[] = {
        // Quantities and unit prices of two decimals.
        {"1.50", "1.11", "1.67"},   // 1.665
        {"0.33", "10.05", "3.32"},  // 3.3165
        {"2.50", "0.33", "0.83"},   // 0.825
        {"3", "3.33", "9.99"},      // exact
    };
    int id = 0;
    // The row's total is given as the raw product, without rounding it to cents first: 0.33 x
    // 10.05 goes in as 3.3165. Rounding is left to the window, item by item.
    for (const auto& i : itens)
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
             "VALOR_ACRESCIMO, VALOR_TOTAL, CST, NCM) values (?, 500, 21, '5.102', ?, ?, 0, 0, ?, '0102', '95059000')",
             {++id, QString::fromLatin1(i.quantidade), QString::fromLatin1(i.unitario),
              (Money::parse(QString::fromLatin1(i.quantidade)) * Money::parse(QString::fromLatin1(i.unitario))).toSqlText()});
    exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {500}));
    // A note total summed before rounding: 15.7965 rounded once.
    j->Total_ICMSTot_vProd = j->Total_ICMSTot_vNF = QStringLiteral("15.80");
    j->Total_ICMSTot_vDesc = QStringLiteral("0.00");
    j->Total_Desc_Geral = 0;
    const TNFe& n = Preenche();
    ASSERT_EQ(n.Det.Count(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(n.Det.Items(k).Prod.vProd, Money::parse(QString::fromLatin1(itens[k].esperado))) << "item " << k + 1;
    // 1.67 + 3.32 + 0.83 + 9.99
    EXPECT_EQ(n.Total.ICMSTot.vProd, Money::parse(QStringLiteral("15.81")));
    // The same sum is checked in the written text: the figure that counts for the authority is the
    // one in the XML.
    const QString xml = j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
    EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("prod"), QStringLiteral("vProd")), Money::parse(QStringLiteral("15.81")));
    EXPECT_EQ(SomaNosBlocos(xml, QStringLiteral("ICMSTot"), QStringLiteral("vProd")), Money::parse(QStringLiteral("15.81")));
}

TEST_F(ProcessosNFe, AnAuthorisedNoteIsSavedPrintedAndMailedWithItsOwnStatus)
{
    Transmite();
    EXPECT_TRUE(j->bProcesso_Geracao_OK) << j->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(j->WS_cStat, 100);
    EXPECT_EQ(j->sWS_Protocolo, j->protocolo);
    const QString chave = j->ZUZuNFe().NotasFiscais().Items(0).NumID();
    ASSERT_EQ(chave.size(), 44);
    // The window keeps the key with the prefix, while NumID() gives the 44 digits alone.
    EXPECT_EQ(j->sChaveAcessoNFe, QStringLiteral("NFe") + chave);
    // The full course of a transmission: sign, send the batch under the note's number, then query
    // by key. The list is compared whole, so a second sending or a query ahead of the sending
    // would fail.
    EXPECT_EQ(j->chamadas, (QStringList{QStringLiteral("Assinar"), QStringLiteral("Enviar:00000123"), QStringLiteral("Consultar:") + chave}));
    const QString arquivo = Autorizada(chave + QStringLiteral("-procNFe.xml"));
    // Both paths are brought to one form first, since they may differ in doubled slashes and still
    // name the same file.
    EXPECT_EQ(QDir::cleanPath(j->sNomeCaminhoArquivoXML), QDir::cleanPath(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<nProt>131240000012345</nProt>"));
    EXPECT_TRUE(danfe.pedidos.contains(QStringLiteral("pdf:NFe") + chave)) << danfe.pedidos.join(' ').toStdString();
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Processo concluído com sucesso!"));
    EXPECT_TRUE(j->bbDANFE->isEnabled());
    EXPECT_FALSE(j->bbCancelarNFe->isEnabled());

    ASSERT_EQ(mail.enviados, 1);
    EXPECT_EQ(mail.para, QStringList{QStringLiteral("compras@doces.com.br")});
    // The message is copied to the same address it is sent to; one registered address appears in
    // both lists.
    EXPECT_EQ(mail.copia, QStringList{QStringLiteral("compras@doces.com.br")});
    EXPECT_EQ(mail.assunto, QStringLiteral("NF-e Alegria"));
    EXPECT_EQ(mail.corpo, (QStringList{QStringLiteral("Segue arquivo XML gerado pela Empresa : Alegria"),
                                       QStringLiteral("Razão Social : Buffet Alegria Ltda"), QStringLiteral("Chave de Acesso : ") + chave,
                                       QStringLiteral("Obrigado pela preferência.")}));
    // The account as the component received it from the settings. The user name serves as sender
    // and the mail's subject as the sender's name; with these settings TLS is on and SSL off.
    const TZUZuMailConta& conta = mail.Conta;
    EXPECT_EQ(conta.host, QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(conta.porta, QStringLiteral("587"));
    EXPECT_EQ(conta.usuario, QStringLiteral("nfe@alegria.com.br"));
    EXPECT_EQ(conta.remetente, QStringLiteral("nfe@alegria.com.br"));
    EXPECT_EQ(conta.senha, QStringLiteral("segredo"));
    EXPECT_EQ(conta.nomeRemetente, QStringLiteral("NF-e Alegria"));
    EXPECT_FALSE(conta.ssl);
    EXPECT_TRUE(conta.tls);
    // The mail password must appear neither in a message shown to the user nor in the memo, where
    // the steps of the process are listed.
    EXPECT_FALSE(mensagens().join('|').contains(QStringLiteral("segredo")));
    EXPECT_FALSE(j->MemoInfo->toPlainText().contains(QStringLiteral("segredo")));
}

TEST_F(ProcessosNFe, OnlyAnAuthorisedOrDeniedNoteCountsAsDone)
{
    // 204 is a rejection. 110, 301 and 302 are denials, which still use up the number, so the note
    // is filed and the process counts as done. 150 is an authorisation given late.
    const struct {
        int cStat;
        bool ok;
    } casos[] = {{204, false}, {110, true}, {301, true}, {302, true}, {150, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        novaJanela();
        j->cStatNota = j->cStatConsulta = c.cStat;
        // The fixed code draw gives every pass the same key, hence the same file name. Without
        // emptying the folder, a file from one status would pass for the result of the next.
        QDir(pastas.filePath(QStringLiteral("xml/NFe/Autorizada"))).removeRecursively();
        Transmite();
        EXPECT_EQ(j->bProcesso_Geracao_OK, c.ok);
        EXPECT_EQ(j->WS_cStat, c.cStat);
        EXPECT_EQ(!Autorizadas().filter(QStringLiteral("-procNFe.xml")).isEmpty(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(j->lbl_transmitir->text(), QStringLiteral("Problemas ao Transmitir."));
            // A rejected note is not queried by key: the process ends with the answer to the
            // sending.
            EXPECT_FALSE(j->chamadas.join(' ').contains(QStringLiteral("Consultar")));
        }
    }
}

TEST_F(ProcessosNFe, WithoutTheRecipientsAddressTheMailIsRefusedAndTheFileChecksSkipped)
{
    exec("update FORNECEDOR set EMAIL1 = '' where ID = 50");
    Transmite();
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
    // The missing address is told to the user but does not undo the authorisation: the process
    // still counts as done.
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rNenhum E-mail cadastrado para o destinatário."));
    EXPECT_EQ(mail.enviados, 0);
    // One PDF only: the final checks did not run again.
    EXPECT_EQ(danfe.pedidos.filter(QStringLiteral("pdf:")).size(), 1);
}

TEST_F(ProcessosNFe, FailedChecksAndASigningAlertStopBeforeTheComponent)
{
    // An empty text, not a zero: the validation complains of the missing field and the process
    // ends before the component is asked for anything.
    j->Total_ICMSTot_vNF.clear();
    j->ConfigurarNFe();
    j->TransmitirNFe();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_TRUE(j->chamadas.isEmpty());
    const QStringList linhas = j->MemoInfo->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Validação: Campo Total Nota vazio.")));
    // The specific complaint comes before these two closing lines, so the test looks for it
    // anywhere in the memo and checks the end of the list apart.
    EXPECT_EQ(linhas.mid(linhas.size() - 2), (QStringList{QStringLiteral("Alerta : analisar os erros apontados acima. NFe:00000123"),
                                                          QStringLiteral("**** Dados do Emissor/Destinatário/Itens NF com problemas ***")}));
    EXPECT_EQ(j->lbl_validar->text(), QStringLiteral("Problemas na validação dos \"Dados\"."));

    j->Total_ICMSTot_vNF = QStringLiteral("94.00");
    // The same window tries again with valid data, so that the only obstacle left is the alert
    // raised while signing. "Assinar" is then logged, and no "Enviar" may follow it.
    j->alertaNaAssinatura = true;
    j->TransmitirNFe();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Assinar")});
    EXPECT_EQ(j->lbl_assinar->text(), QStringLiteral("Problemas na assinatura."));
    const QString memo = j->MemoInfo->toPlainText();
    EXPECT_TRUE(memo.contains(QStringLiteral("Alerta : Erro ao Validar Assinatura NFe:00000123\nErro: \nAlertas: "))) << memo.toStdString();
    EXPECT_TRUE(Autorizadas().isEmpty());
}

// ---------------------------------------------------------------- verification, TXT, preview, reprint

TEST_F(ProcessosNFe, VerificationRegeneratesTheKeyItWasGivenAndFailsWithoutOne)
{
    // The key the note was sent with, drawn with another code.
    DefinirSorteioCodigoNumerico([] { return 5151; });
    Preenche();
    j->ZUZuNFe().NotasFiscais().Items(0).GerarXML();
    const QString enviada = j->ZUZuNFe().NotasFiscais().Items(0).NFe.infNFe.ID;
    // From here a newly drawn code would be 4242. The regenerated note can match the key it was
    // sent with, which holds 5151, only if the window takes the code from that key.
    DefinirSorteioCodigoNumerico([] { return 4242; });

    j->sChaveAcessoNFe = enviada;
    j->ConfigurarNFe();
    j->VerificarNFe();
    EXPECT_TRUE(j->bProcesso_Geracao_OK) << j->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(j->sChaveAcessoNFe, enviada);
    EXPECT_EQ(j->WS_cStat, 100);
    EXPECT_EQ(j->sWS_Protocolo, j->protocolo);
    EXPECT_TRUE(QFile::exists(j->sNomeCaminhoArquivoXML));
    EXPECT_TRUE(j->sNomeCaminhoArquivoXML.endsWith(QStringLiteral("/NFe/Autorizada/") + enviada.mid(3) + QStringLiteral("-procNFe.xml")));
    // A verification files the note but sends no message.
    EXPECT_EQ(mail.enviados, 0);

    novaJanela();
    j->ConfigurarNFe();
    j->VerificarNFe();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->lbl_RespostaSEFAZ->text(), QStringLiteral("Problemas NF-e."));
    // Without a key there is nothing to query: the window asks for the receipt under the note's
    // number, gets an empty answer and ends as a failure.
    EXPECT_EQ(j->chamadas, (QStringList{QStringLiteral("Assinar"), QStringLiteral("Recibo:00000123")}));
}

TEST_F(ProcessosNFe, TheTxtProcessReturnsWhatTheWriterReturned)
{
    const QString pasta = pastas.filePath(QStringLiteral("integracao"));
    QDir().mkpath(pasta);
    j->sCaminho_integracao_nfe = pasta;
    j->ConfigurarNFe();
    j->GerarArquivoTxtNFe();
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
    // The name is made of the note's number and a date as day, month and two-digit year: 050324 is
    // 5 March 2024.
    EXPECT_EQ(j->sNomeArquivoTxtGerado, QStringLiteral("IntegracaoNFe_00000123_050324.txt"));
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(j->sNomeArquivoTxtGerado)));
    // 35 is the code of the state of São Paulo, with which every key of this issuer begins.
    EXPECT_TRUE(j->EditChave->text().startsWith(QStringLiteral("NFe35")));

    // A name that cannot be written (a folder holds it): the writer's error leaves the
    // process, which is no success.
    novaJanela();
    const QString outra = pastas.filePath(QStringLiteral("bloqueada"));
    // Makes a folder with the very name the file should have. Opening it for writing fails
    // whatever rights the test runs with, which a read-only folder would not ensure.
    QDir().mkpath(outra + QStringLiteral("/IntegracaoNFe_00000123_050324.txt/dentro"));
    j->sCaminho_integracao_nfe = outra;
    j->ConfigurarNFe();
    EXPECT_ANY_THROW(j->GerarArquivoTxtNFe());
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    // The label still shows the step that was under way, because the error left the process before
    // the next text was set.
    EXPECT_EQ(j->lbl_transmitir->text(), QStringLiteral("Salvar Txt - NF-e..."));
}

TEST_F(ProcessosNFe, ThePreviewShowsTheUnsignedNoteAndNeverSucceeds)
{
    j->ConfigurarNFe();
    j->PreVisualizarDANFE();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    ASSERT_EQ(danfe.pedidos.size(), 1);
    // The ID after the colon is empty: the note is shown as it was filled, before the writing that
    // would give it a key. Nothing is signed either, so the list of calls stays empty.
    EXPECT_EQ(danfe.pedidos.value(0), QStringLiteral("imprimir:"));
    EXPECT_TRUE(j->chamadas.isEmpty());
}

TEST_F(ProcessosNFe, TheReprintOfAMissingFileSaysSoAndAnExistingOneIsPrinted)
{
    // A well-formed key for which the new temporary folder holds no file.
    const QString chave = QStringLiteral("35240333444555000181550010000001231000042427");
    j->NFe_Executar = P::obImprimirDANFE;
    j->sChaveAcessoNFe = QStringLiteral("NFe") + chave;
    j->PrepararReimpressao();
    EXPECT_EQ(j->lbl_validar->text(), QStringLiteral("Reimpressão do DANFE"));
    EXPECT_EQ(j->EditChave->text(), QStringLiteral("NFe") + chave);
    EXPECT_TRUE(j->bbDANFE->isEnabled());
    j->bbDANFEClick();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rNão foi possível abrir o XML para imprimir o DANFE."));
    EXPECT_TRUE(danfe.pedidos.isEmpty());

    // The authorised file of a transmission is found again by its key.
    Transmite();
    const QString gerada = j->sChaveAcessoNFe;
    ASSERT_TRUE(j->bProcesso_Geracao_OK);
    // A second window that gets no more than the identifiers and the key. The file must be found
    // from the key alone, since nothing else of the transmission is carried over.
    auto r = std::make_unique<JanelaDupla>();
    r->ZUZuNFe().SetDANFE(&danfe);
    r->NFe_Executar = P::obImprimirDANFE;
    r->Modulo_Emissao_Sistema = P::mNotaSaida;
    r->iID_Destinatario = 50;
    r->iID_Nota_ou_Cupom = 500;
    r->sChaveAcessoNFe = gerada;
    danfe.pedidos.clear();
    r->PrepararReimpressao();
    r->bbDANFEClick();
    EXPECT_EQ(danfe.pedidos, (QStringList{QStringLiteral("imprimir:") + gerada, QStringLiteral("pdf:") + gerada}));
}

// What the programs of the system read from a PDF: its first page's width in millimetres, its
// text and the codes on that page.
QString rodaPrograma(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    // The arguments go as a list and not through a shell, so blanks in a path need no quoting. A
    // program that fails to start leaves an empty output instead of an error.
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
bool temLeitoresDePdf()
{
    // These programs are optional: where one is missing the checks on the PDF's content are left
    // out and the rest of the test still runs.
    for (const char* p : {"pdfinfo", "pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()) return false;
    return true;
}
double larguraPdfMm(const QString& pdf)
{
    const QRegularExpression tamanho(QStringLiteral("Page size:\\s+([0-9.]+) x"));
    // pdfinfo gives the width in points, of which there are 72 to the inch of 25.4 mm: about 226.8
    // points make 80 mm. If the line is not found the result is 0, and the caller's comparison
    // fails.
    return tamanho.match(rodaPrograma(QStringLiteral("pdfinfo"), {pdf})).captured(1).toDouble() * 25.4 / 72;
}
QString emGruposDeQuatro(const QString& chave)
{
    QStringList g;
    // The key as a receipt prints it: 44 digits become 11 groups of four with a blank between
    // them.
    for (int i = 0; i < chave.size(); i += 4) g << chave.mid(i, 4);
    return g.join(QLatin1Char(' '));
}

// An NFC-e the window prints, whatever kind its caller passed (the receipt form's reprint asks
// an NF-e window): the consumer's DANFE, a page 80 mm wide with the note's QR code, opened,
// and once authorised the same receipt on the receipt printer; never the NF-e's A4 form. Its
// preview is that receipt too, and prints nothing.
TEST_F(ProcessosNFe, AnNfceIsPrintedAsTheConsumersDanfeOnThePrinterAndAnEightyMillimetrePage)
{
    QDir().mkpath(pastas.filePath(QStringLiteral("programa")));
    SetProgramFolderForTests(pastas.filePath(QStringLiteral("programa")));
    // An ordinary file takes the place of the printer's port, so that the bytes sent to the
    // printer can be read back.
    const QString porta = pastas.filePath(QStringLiteral("impressora.bin"));
    {
        // The block closes both files before the window uses them. The port's file is created
        // empty, so that reading it before any printing gives no bytes.
        QFile ini(pastas.filePath(QStringLiteral("programa/ConfigCaminhos.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ConfiguracaoImpressoras]\r\nMODELO_ID=1\r\nPORTA=%1\r\n").arg(porta).toUtf8());
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList abertos;
    // Files the window would open on the desktop are listed here and not opened.
    ShellOpenHook() = [&abertos](const QString& f) {
        abertos << f;
        return true;
    };
    // The hook refers to a list of this test, so it must be removed however the test ends. A
    // failed ASSERT returns at once, and the destructor covers that too.
    struct Desliga {
        ~Desliga() { ShellOpenHook() = nullptr; }
    } desliga;
    const auto impresso = [&porta] {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The preview of an NFC-e, with the company's CSC.
    TConfiguracao_NFe_NFCe::GetInstance()->Codigo_CSC_IdToken = QStringLiteral("000001|A1B2C3D4E5F6");
    // Says that the note is an NFC-e, for the preview alone. The reprint further down leaves this
    // field at its default, so the window has to find out the kind by itself.
    j->Tipo_Geracao_NF = P::obNFCe;
    j->ConfigurarNFe();
    j->PreVisualizarDANFE();
    EXPECT_TRUE(danfe.pedidos.isEmpty()) << danfe.pedidos.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(abertos.size(), 1) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abertos.value(0).startsWith(Pasta(QStringLiteral("NFe/Previa/")))) << abertos.value(0).toStdString();
    EXPECT_TRUE(QFile::exists(abertos.value(0)));
    EXPECT_TRUE(impresso().isEmpty());

    // An authorised NFC-e of the note, filed as the authority's answer leaves it.
    NotaFiscal& nota = j->ZUZuNFe().NotasFiscais().Items(0);
    const QString chave = nota.NumID();
    // Positions 20 and 21 of the key, after state, month and CNPJ, hold the model: 65 for an
    // NFC-e, 55 for an NF-e.
    ASSERT_EQ(chave.mid(20, 2), QStringLiteral("65"));
    nota.NFe.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave
                                 + QStringLiteral("|2|2|1|0A1B2C3D4E5F");
    nota.NFe.infNFeSupl.urlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    nota.NFe.procNFe.cStat = 100;
    nota.NFe.procNFe.chNFe = chave;
    nota.NFe.procNFe.nProt = QStringLiteral("135240000000042");
    nota.NFe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    nota.NFe.procNFe.tpAmb = taHomologacao;
    nota.NFe.procNFe.verAplic = QStringLiteral("SP_NFCE_PL_009");
    nota.NFe.procNFe.dhRecbto = TDateTime(Clock::Now());
    // Written again so that the filed text includes the QR code and protocol just set; the file is
    // saved from it below.
    nota.GerarXML();
    const QString pasta = Pasta(QStringLiteral("NFe/Autorizada"));
    QDir().mkpath(pasta);
    ASSERT_TRUE(nota.GravarXML(chave + QStringLiteral("-procNFe.xml"), pasta));
    QFile arquivo(Autorizada(chave + QStringLiteral("-procNFe.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(arquivo.readAll());
    // Taken from the filed XML, so that printer, page and code reader are all compared with what
    // the file really says.
    const QString url = QRegularExpression(QStringLiteral("<qrCode><!\\[CDATA\\[([^\\]]+)\\]\\]></qrCode>")).match(xml).captured(1);
    ASSERT_TRUE(url.contains(chave)) << xml.toStdString();

    // Reprinted as the receipt form asks.
    novaJanela();
    abertos.clear();
    j->NFe_Executar = P::obImprimirDANFE;
    j->sChaveAcessoNFe = QStringLiteral("NFe") + chave;
    j->PrepararReimpressao();
    j->bbDANFEClick();
    EXPECT_TRUE(danfe.pedidos.isEmpty()) << danfe.pedidos.join(QLatin1Char('|')).toStdString();
    // The receipt lies beside the XML under the same name, with the extension changed.
    const QString pdf = Autorizada(chave + QStringLiteral("-procNFe.pdf"));
    EXPECT_EQ(abertos, QStringList{pdf}) << mensagens().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QByteArray bytes = impresso();
    EXPECT_TRUE(bytes.contains(emGruposDeQuatro(chave).toLatin1())) << bytes.size();
    EXPECT_TRUE(bytes.contains("135240000000042"));
    const QByteArray dados = url.toUtf8();
    // The printer's command for storing QR data starts with the length of what follows: three
    // bytes of selectors ("1P0") and the data. The length goes low byte first, so 200 bytes of
    // data give 203, sent as CB 00.
    const int n = int(dados.size()) + 3;
    QByteArray guarda("\x1d(k", 3);
    guarda += char(n & 0xFF);
    guarda += char((n >> 8) & 0xFF);
    guarda += "1P0";
    EXPECT_TRUE(bytes.contains(guarda + dados));
    if (temLeitoresDePdf()) {
        EXPECT_NEAR(larguraPdfMm(pdf), 80.0, 0.5);
        const QString texto = rodaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(texto.contains(emGruposDeQuatro(chave))) << texto.toStdString();
        // "RECEBEMOS DE" opens the delivery slip of the A4 form, so finding it would mean the
        // wrong layout was printed.
        EXPECT_FALSE(texto.contains(QStringLiteral("RECEBEMOS DE"))) << texto.toStdString();
        // Given without extension: with -singlefile the program adds ".png" itself, and the code
        // reader below gets the full name.
        const QString png = pastas.filePath(QStringLiteral("pagina"));
        rodaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
                                                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                  QStringLiteral("-singlefile"), pdf, png});
        EXPECT_EQ(rodaPrograma(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
                      .trimmed(),
                  url);
    }

    // Mailed with that receipt, not the A4 form.
    j->Dest_email = QStringLiteral("cliente@exemplo.com.br");
    // The message carries a PDF made for it in the XML folder, under the NF-e's usual name but
    // with the receipt's layout. The A4 printer must still not have been asked.
    j->bbEnviarEmailClick();
    EXPECT_EQ(mail.enviados, 1) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(danfe.pedidos.isEmpty()) << danfe.pedidos.join(QLatin1Char('|')).toStdString();
    const QString anexo = Pasta(chave + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(mail.anexos.filter(QStringLiteral(".pdf")), QStringList{anexo});
    if (temLeitoresDePdf()) EXPECT_NEAR(larguraPdfMm(anexo), 80.0, 0.5);
}

// ---------------------------------------------------------------- events

TEST_F(ProcessosNFe, ACancellationNeedsAJustificationAndReportsItsEventsAnswer)
{
    const QString chave = Autoriza();
    const QString digitos = chave.mid(3);
    j->NFe_Executar = P::obCancelaNFe;
    j->ConfigurarNFe();
    j->PrepararCancelamento();
    EXPECT_FALSE(j->pDadosCancelamento->isHidden());
    EXPECT_EQ(j->lbl_validar->text(), QStringLiteral("Cancelamento"));
    EXPECT_TRUE(j->bbCancelarNFe->isEnabled());

    // The first click comes with no text at all. The panel has to stay open so that the user can
    // fill it in and click again.
    j->bbCancelarNFeClick();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para o Cancelamento da NF-e"));
    EXPECT_TRUE(j->chamadas.isEmpty());
    EXPECT_FALSE(j->pDadosCancelamento->isHidden());
    // The authority takes no justification under 15 characters: none is sent.
    j->EditJustificativa->setText(QStringLiteral("  quatorze letra  "));
    dialogs.service->shown.clear();
    j->bbCancelarNFeClick();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa."));
    EXPECT_TRUE(j->chamadas.isEmpty());
    EXPECT_TRUE(j->bbCancelarNFe->isEnabled());

    // A copy kept from before stays as it is.
    const QString copia = Pasta(QStringLiteral("NFe/Cancelado/110111") + digitos + QStringLiteral("01-procEventoNFe.xml"));
    QDir().mkpath(QFileInfo(copia).absolutePath());
    {
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("primeira");
    }
    j->EditJustificativa->setText(QStringLiteral("  Nota emitida em duplicidade  "));
    j->bbCancelarNFeClick();
    // The batch number is that of the note, 123, without leading zeros, and the event goes as
    // sequence 1 with the prefixed key.
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Evento:123:110111:") + chave + QStringLiteral(":1")});
    EXPECT_EQ(j->justificativaEnviada, QStringLiteral("Nota emitida em duplicidade"));
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->WS_cStat, 135);
    EXPECT_EQ(j->sRespostaSEFAZ, QStringLiteral("Evento registrado e vinculado a NF-e"));
    EXPECT_EQ(j->sWS_Protocolo, QStringLiteral("135240000000777"));
    EXPECT_EQ(QDir::cleanPath(j->sNomeCaminhoArquivoXML), QDir::cleanPath(copia));
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Processo concluído com sucesso!"));
    EXPECT_FALSE(j->bbCancelarNFe->isEnabled());
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("primeira"));
    EXPECT_TRUE(danfe.pedidos.filter(QStringLiteral("evento:")).size() == 1) << danfe.pedidos.join(' ').toStdString();
    ASSERT_EQ(mail.enviados, 1);
    EXPECT_EQ(mail.para, QStringList{QStringLiteral("compras@doces.com.br")});
    EXPECT_EQ(mail.corpo.value(0), QStringLiteral("Cancelamento de NF-e"));
    // Both attachments are named after the kept copy: the XML and the PDF of the same name.
    EXPECT_EQ(mail.anexos, (QStringList{copia, QString(copia).replace(QStringLiteral(".xml"), QStringLiteral(".pdf"))}));
}

TEST_F(ProcessosNFe, ACancellationRegisteredAfterItsTermCancelsTheNote)
{
    const QString chave = Autoriza();
    // 155 is the authority's code for a cancellation accepted after the deadline. It must have all
    // the effects of 135: protocol, kept copy, disabled button and no error message.
    j->cStatEvento = 155;
    j->motivoEvento = QStringLiteral("Cancelamento homologado fora de prazo");
    j->ConfigurarNFe();
    j->PrepararCancelamento();
    j->EditJustificativa->setText(QStringLiteral("Nota emitida em duplicidade"));
    j->bbCancelarNFeClick();
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->WS_cStat, 155);
    EXPECT_EQ(j->sWS_Protocolo, QStringLiteral("135240000000777"));
    EXPECT_FALSE(j->bbCancelarNFe->isEnabled());
    EXPECT_TRUE(QFile::exists(Pasta(QStringLiteral("NFe/Cancelado/110111") + chave.mid(3) + QStringLiteral("01-procEventoNFe.xml"))));
    EXPECT_FALSE(mensagens().join('|').contains(QStringLiteral("Ocorreu o seguinte erro"))) << mensagens().join('|').toStdString();
}

TEST_F(ProcessosNFe, ARefusedCancellationShowsCodeAndReasonAndCanBeTriedAgain)
{
    Autoriza();
    // 573 means the event had already been sent. Unlike an accepted event it brings no protocol or
    // file, and the button stays enabled for another try.
    j->cStatEvento = 573;
    j->motivoEvento = QStringLiteral("Rejeição: Duplicidade de Evento");
    j->ConfigurarNFe();
    j->PrepararCancelamento();
    j->EditJustificativa->setText(QStringLiteral("Nota emitida em duplicidade"));
    j->bbCancelarNFeClick();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->WS_cStat, 573);
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Não foi possível cancelar a NF-e"));
    EXPECT_TRUE(j->bbCancelarNFe->isEnabled());
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:573\r\n"
                                                   "Motivo: Rejeição: Duplicidade de Evento"));
    EXPECT_EQ(mail.enviados, 0);
}

TEST_F(ProcessosNFe, ACancellationWithoutServiceOrWithoutTheAuthorisedFileSendsNothing)
{
    const QString chave = Autoriza();
    // Two obstacles are met in turn, first no internet and then a stopped service. In both the
    // justification panel stays hidden, so the user cannot start a cancellation that could not be
    // sent.
    internet = false;
    j->ConfigurarNFe();
    j->PrepararCancelamento();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência."));
    EXPECT_EQ(j->lbl_RespostaSEFAZ->text(), QStringLiteral("Sem Internet."));
    EXPECT_TRUE(j->pDadosCancelamento->isHidden());

    internet = true;
    j->servicoNoAr = false;
    j->PrepararCancelamento();
    EXPECT_EQ(j->lblStatus->text(), QStringLiteral("Sem comunicação"));
    EXPECT_EQ(j->lbl_RespostaSEFAZ->text(), QStringLiteral("Serviço Paralisado sem Previsão"));
    EXPECT_TRUE(j->pDadosCancelamento->isHidden());

    dialogs.service->shown.clear();
    // The third obstacle: the note's authorised file is gone. CancelarNFe() is called directly,
    // past the panel, to show that the process itself refuses to send an event without the file.
    QFile::remove(Pasta(QStringLiteral("NFe/Autorizada/") + chave.mid(3) + QStringLiteral("-procNFe.xml")));
    j->EditJustificativa->setText(QStringLiteral("Nota emitida em duplicidade"));
    j->CancelarNFe();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Não foi possível carregar o XML da Nota Fiscal Eletrônica correspondente!"),
                                        QStringLiteral("Atenção...\rNão foi possível abrir o XML para enviar o Cancelamento.")}));
    EXPECT_TRUE(j->chamadas.isEmpty());
}

TEST_F(ProcessosNFe, TheCorrectionLetterUsesItsTwoDigitSequenceAndTakes136)
{
    const QString chave = Autoriza();
    const QString digitos = chave.mid(3);
    j->cStatEvento = 136;
    j->motivoEvento = QStringLiteral("Evento registrado, mas não vinculado a NF-e");
    // The letter's number serves both as batch number and as event sequence, hence the 3 at both
    // ends of the logged call. In the file name it is padded to "03".
    j->nIDCarta = 3;
    j->EditJustificativa->setText(QStringLiteral("Onde se lê rua A leia-se rua B"));
    j->ConfigurarNFe();
    j->EmitirCartaCorrecao();
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Evento:3:110110:") + chave + QStringLiteral(":3")});
    EXPECT_EQ(j->justificativaEnviada, QStringLiteral("Onde se lê rua A leia-se rua B"));
    EXPECT_TRUE(j->bProcesso_Geracao_OK) << mensagens().join('|').toStdString();
    EXPECT_EQ(j->sIDCarta, QStringLiteral("03"));
    // Success of a letter is told by the process flag and the protocol. The status code stays at
    // zero, so a caller must not test WS_cStat for 136 here.
    EXPECT_EQ(j->WS_cStat, 0);
    const QString copia = Pasta(QStringLiteral("NFe/CCe/110110") + digitos + QStringLiteral("03-procEventoNFe.xml"));
    EXPECT_TRUE(QFile::exists(copia));
    ASSERT_EQ(mail.enviados, 1);
    EXPECT_EQ(mail.corpo.value(0), QStringLiteral("Carta de Correção de NF-e"));
    EXPECT_EQ(mail.anexos, (QStringList{copia, QString(copia).replace(QStringLiteral(".xml"), QStringLiteral(".pdf"))}));

    // Process 16 prints that letter again from the kept copy.
    novaJanela();
    j->ZUZuNFe().SetDANFE(&danfe);
    danfe.pedidos.clear();
    j->NFe_Executar = P::obImprimirCCe;
    j->nIDCarta = 3;
    j->sChaveAcessoNFe = chave;
    j->PrepararReimpressao();
    j->bbDANFEClick();
    EXPECT_EQ(danfe.pedidos.filter(QStringLiteral("evento:")).size(), 1) << danfe.pedidos.join(' ').toStdString();
    // The letter is read back from its file into the component, and the count shows it was loaded
    // once and not added to another event.
    EXPECT_EQ(j->ZUZuNFe().EventoNFe().Evento.Count(), 1);
}

// A letter the authority registered stays sent when the note's file is missing afterwards: its
// protocol reaches the caller, its file is kept and the user reads what could not be done.
TEST_F(ProcessosNFe, ARegisteredCorrectionLetterWithoutTheNotesFileIsStillSent)
{
    const QString chave = Autoriza();
    const QString digitos = chave.mid(3);
    // The file disappears before the letter is sent. The event does not need it, while the steps
    // after the registration do.
    QFile::remove(Pasta(QStringLiteral("NFe/Autorizada/") + digitos + QStringLiteral("-procNFe.xml")));
    j->nIDCarta = 2;
    j->EditJustificativa->setText(QStringLiteral("Onde se lê rua A leia-se rua B"));
    j->ConfigurarNFe();
    j->EmitirCartaCorrecao();
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Evento:2:110110:") + chave + QStringLiteral(":2")});
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->sWS_Protocolo, QStringLiteral("135240000000777"));
    EXPECT_NE(j->lbl_ok->text(), QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
    EXPECT_TRUE(QFile::exists(Pasta(QStringLiteral("NFe/CCe/110110") + digitos + QStringLiteral("02-procEventoNFe.xml"))));
    // One message and no more: it names the protocol, so the operator knows the letter counts and
    // must not be sent again.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().value(0).startsWith(
        QStringLiteral("Atenção...\rA Carta de Correção foi registrada pela SEFAZ (Protocolo: 135240000000777), mas não foi possível")))
        << mensagens().value(0).toStdString();
}

// The authority takes no correction under 15 characters: such a letter is not sent, and the
// operator is told why.
TEST_F(ProcessosNFe, ACorrectionLetterUnderFifteenCharactersIsNotSent)
{
    Autoriza();
    j->nIDCarta = 1;
    // 12 characters once trimmed, 16 with the blanks; as with the cancellation, the blanks do not
    // count.
    j->EditJustificativa->setText(QStringLiteral("  corrigir cep  "));
    j->ConfigurarNFe();
    j->EmitirCartaCorrecao();
    EXPECT_TRUE(j->chamadas.isEmpty());
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().value(0).endsWith(QStringLiteral("A carta de correção deve ter no mínimo 15 caracteres.")))
        << mensagens().value(0).toStdString();
}

TEST_F(ProcessosNFe, ARefusedCorrectionLetterShowsItsLinesAndTheErrorDisplay)
{
    Autoriza();
    j->cStatEvento = 573;
    j->motivoEvento = QStringLiteral("Rejeição: Duplicidade de Evento");
    j->nIDCarta = 1;
    j->EditJustificativa->setText(QStringLiteral("Onde se lê rua A leia-se rua B"));
    j->ConfigurarNFe();
    j->EmitirCartaCorrecao();
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->lbl_validar->text(), QStringLiteral("Problemas na carta de correção"));
    // The memo is compared whole: the refusal leaves these two lines and none from the steps of a
    // successful letter.
    EXPECT_EQ(j->MemoInfo->toPlainText(), QStringLiteral("Alerta : analisar os erros apontados abaixo. NFe:00000123\n"
                                                         "Alertas: Rejeição: Duplicidade de Evento"));
    EXPECT_EQ(j->lbl_RespostaSEFAZ->text(), QStringLiteral("Erro...Exception."));
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
    ASSERT_EQ(mensagens().size(), 1);
    // The message shows status 0 and no protocol: the code of the refused event is not passed on,
    // and its reason is read in the memo.
    EXPECT_TRUE(mensagens().value(0).startsWith(QStringLiteral("Resposta SEFAZ:\rRetorno cStat:0\rRetorno sWS_Protocolo:\rMensagem: ")));
    EXPECT_EQ(mail.enviados, 0);
}

// The voiding panel lists the numbers of the note's series that no outgoing note holds, from
// the first the sequence took to the last: numbers reserved and left, and numbers passed over.
// Incoming notes, other series and notes of the series outside the sequence's stretch do not
// count; a voided note holds its number.
TEST_F(ProcessosNFe, TheVoidingPanelListsTheSeriesNumbersThatHoldNoNote)
{
    // The sequence took 120 to 126 and then 130, so 127 to 129 were passed over. Series 2 gets a
    // number of its own below, which must not stretch the list to 200.
    for (int n : {120, 121, 122, 123, 124, 125, 126, 130})
        exec("insert into SEQUENCIAL_NFE (ID_EMPRESA, SERIE, NUM_NOTA) values (1, '1', ?)", {QString::number(n)});
    exec("insert into SEQUENCIAL_NFE (ID_EMPRESA, SERIE, NUM_NOTA) values (1, '2', '200')");
    // 123 is note 500's; 121 an authorised note's, 126 a voided one's, 130 one in edition.
    notaRow(501, "S", "V", "A", nota_teste::kHoje, 50, "000000121");
    notaRow(502, "S", "V", "N", nota_teste::kHoje, 50, "000000126");
    notaRow(503, "S", "E", "E", nota_teste::kHoje, 50, "000000130");
    notaRow(504, "E", "V", QVariant(), nota_teste::kHoje, 50, "000000125");
    // Number 99 lies before the first number the sequence took, 120, so the gap from 100 to 119 is
    // not listed.
    notaRow(505, "S", "V", "A", nota_teste::kHoje, 50, "000000099");
    j->NFe_Executar = P::obInutilizarNFe;
    j->ConfigurarNFe();
    j->PrepararInutilizacao();
    EXPECT_TRUE(j->lblNumerosSemNota->isVisibleTo(j.get()));
    EXPECT_EQ(j->lblNumerosSemNota->text(), QStringLiteral("Números da Série 1 reservados ou pulados sem nota, a inutilizar na SEFAZ:"));
    EXPECT_TRUE(j->MemoNumerosSemNota->isVisibleTo(j.get()));
    // Held are 121, 123, 126 and 130. 125 is free because only an incoming note has it.
    // Neighbouring free numbers are joined as "124 a 125", a single one stands alone.
    EXPECT_EQ(j->MemoNumerosSemNota->toPlainText(), QStringLiteral("120\n122\n124 a 125\n127 a 129"));

    // Without internet the list is there all the same.
    internet = false;
    novaJanela();
    j->NFe_Executar = P::obInutilizarNFe;
    j->PrepararInutilizacao();
    EXPECT_EQ(j->MemoNumerosSemNota->toPlainText(), QStringLiteral("120\n122\n124 a 125\n127 a 129"));

    // Every number held: no list.
    exec("delete from SEQUENCIAL_NFE where SERIE = '1' and NUM_NOTA <> '123'");
    internet = true;
    novaJanela();
    j->NFe_Executar = P::obInutilizarNFe;
    j->ConfigurarNFe();
    j->PrepararInutilizacao();
    EXPECT_FALSE(j->lblNumerosSemNota->isVisibleTo(j.get()));
    EXPECT_FALSE(j->MemoNumerosSemNota->isVisibleTo(j.get()));
}

TEST_F(ProcessosNFe, VoidingAsksForFifteenCharactersAndReportsTheAnswer)
{
    j->NFe_Executar = P::obInutilizarNFe;
    j->ConfigurarNFe();
    j->PrepararInutilizacao();
    EXPECT_TRUE(j->btnInutilizar->isEnabled());
    EXPECT_EQ(j->lbl_validar->text(), QStringLiteral("Inutilizar NF-e"));

    j->EditJustificativa->setText(QStringLiteral("  quatorze letra  "));
    ASSERT_EQ(j->EditJustificativa->text().trimmed().size(), 14);
    j->btnInutilizarClick();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa."));
    EXPECT_TRUE(j->chamadas.isEmpty());

    // Exactly 15 characters, the least that is accepted, next to the 14 tried before.
    j->EditJustificativa->setText(QStringLiteral("quinze letras!!"));
    j->btnInutilizarClick();
    // Without a range given, the note's own number is both first and last. The series is the
    // window's and the year is written with four digits.
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Inutilizar:33444555000181:2024:1:123:123:quinze letras!!")});
    EXPECT_EQ(j->WS_cStat, 102);
    EXPECT_EQ(j->sRespostaSEFAZ, QStringLiteral("Inutilização de número homologado"));
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("NF-e inutilizada com sucesso!!!"));
    // The process flag stays false even after a successful voiding, so callers have to go by
    // WS_cStat. The button also stays enabled, which lets the next attempts run in the same
    // window.
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_TRUE(j->btnInutilizar->isEnabled());

    j->cStatInutilizacao = 206;
    dialogs.service->shown.clear();
    j->btnInutilizarClick();
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Não foi possível inutilizar a NF-e"));
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Resposta SEFAZ:Rejeição: Numeração já inutilizada\rRetorno cStat:206"));
    // A request of a range the authority has already voided: the number is voided, as the
    // callers record it.
    j->cStatInutilizacao = 563;
    dialogs.service->shown.clear();
    j->btnInutilizarClick();
    EXPECT_EQ(j->WS_cStat, 563);
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("NF-e inutilizada com sucesso!!!"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();

    // The range is refused with the same message when its justification is short.
    novaJanela();
    // A range given by the caller takes the place of the note's number: the call logged below asks
    // for 10 to 20 and no longer for 123.
    j->nNFInicial = 10;
    j->nInicialFinal = 20;
    j->EditJustificativa->setText(QStringLiteral("curta"));
    dialogs.service->shown.clear();
    j->ConfigurarNFe();
    j->InutilizarFaixa();
    EXPECT_EQ(mensagens().value(0), QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa."));
    EXPECT_TRUE(j->chamadas.isEmpty());
    j->EditJustificativa->setText(QStringLiteral("numeros pulados na emissao"));
    j->InutilizarFaixa();
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("Inutilizar:33444555000181:2024:1:10:20:numeros pulados na emissao")});
}

// ---------------------------------------------------------------- CF-e SAT

TEST_F(ProcessosNFe, TheSatComponentTakesTheSettingsAndTheIniLibrary)
{
    QDir().mkpath(pastas.filePath(QStringLiteral("programa")));
    SetProgramFolderForTests(pastas.filePath(QStringLiteral("programa")));
    {
        QFile ini(pastas.filePath(QStringLiteral("programa/ConfigCaminhos.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SAT]\r\nCAMINHO_DLL=/opt/sat/libsat.so\r\n[ConfiguracaoImpressoras]\r\nMODELO_ID=3\r\nPORTA=/dev/usb/lp0\r\n");
    }
    TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
    c.Numero_Caixa = 3;
    // Typed with a decimal comma, as a Brazilian user would; it has to be read as 0.07 and not as
    // 0 or 7.
    c.Versao_Dados = QStringLiteral("0,07");
    c.CNPJ_Software_House = QStringLiteral("16716114000172");
    // "S" and "P" are both declared as Simples Nacional to the device; "R" and an empty setting
    // give the normal regime.
    const struct {
        const char* regime;
        TfisRegTrib esperado;
    } casos[] = {{"S", RTSimplesNacional}, {"P", RTSimplesNacional}, {"R", RTRegimeNormal}, {"", RTRegimeNormal}};
    for (const auto& caso : casos) {
        c.Emit_TipoRegime = QString::fromLatin1(caso.regime);
        j->ConfigurarSAT();
        EXPECT_EQ(j->ZUZuSAT().Config().emit_cRegTrib, caso.esperado) << caso.regime;
    }
    TZUZuSAT& sat = j->ZUZuSAT();
    EXPECT_EQ(sat.Modelo(), satDinamico_stdcall);
    EXPECT_EQ(sat.NomeDLL(), QStringLiteral("/opt/sat/libsat.so"));
    EXPECT_EQ(QDir::cleanPath(sat.ArqLOG), QDir::cleanPath(Pasta(QStringLiteral("ZuzuSat.log"))));
    EXPECT_DOUBLE_EQ(sat.Config().infCFe_versaoDadosEnt, 0.07);
    EXPECT_EQ(sat.Config().ide_numeroCaixa, 3);
    EXPECT_EQ(sat.Config().ide_CNPJ, QStringLiteral("16716114000172"));
    EXPECT_EQ(sat.Config().emit_indRatISSQN, irNao);
    EXPECT_TRUE(sat.ConfigArquivos().SepararPorMes());
    EXPECT_EQ(QDir::cleanPath(sat.ConfigArquivos().PastaCFeVenda()), QDir::cleanPath(Pasta(QStringLiteral("CFe"))));

    // The secrets go to the component's callbacks only.
    c.Codigo_Ativacao = QStringLiteral("codigo-123");
    c.Assinatura_AC = QStringLiteral("assinatura");
    QByteArray chave;
    // The component asks for the code through a callback that fills a buffer. The same buffer is
    // then passed for the signature, so its earlier content must be replaced and not added to.
    sat.OnGetcodigoDeAtivacao(chave);
    EXPECT_EQ(chave, QByteArray("codigo-123"));
    sat.OnGetsignAC(chave);
    EXPECT_EQ(chave, QByteArray("assinatura"));
    EXPECT_FALSE(j->MemoInfo->toPlainText().contains(QStringLiteral("codigo-123")));

    // The report layout only previews; the receipt-printer layout takes model and port.
    j->ConfigurarExtratoSAT();
    EXPECT_TRUE(j->ZUZuSATExtratoFortes1().MostrarPreview);
    // ConfigurarExtratoSAT() sets up whichever layout is chosen at that moment, so it is called
    // again after the change.
    sat.SetExtrato(&j->ZUZuSATExtratoESCPOS1());
    j->ConfigurarExtratoSAT();
    // MODELO_ID=3 in the ini file is the Daruma model.
    EXPECT_EQ(j->ZUZuPosPrinter1().Modelo(), ppEscDaruma);
    EXPECT_EQ(j->ZUZuPosPrinter1().Porta, QStringLiteral("/dev/usb/lp0"));
    EXPECT_TRUE(j->ZUZuSATExtratoESCPOS1().ImprimeQRCode);
}

// The receipt printer's model as typed in the ini file: blanks around the number are no part
// of it.
TEST_F(ProcessosNFe, TheReceiptPrintersModelIsReadWithoutItsBlanks)
{
    QDir().mkpath(pastas.filePath(QStringLiteral("programa")));
    SetProgramFolderForTests(pastas.filePath(QStringLiteral("programa")));
    const struct {
        const char* modelo;
        TZUZuPosPrinterModelo esperado;
    } casos[] = {{" 0", ppTexto}, {"1 ", ppEscBematech}, {" 2 ", ppEscBematech}, {"\t3", ppEscDaruma}, {"3", ppEscDaruma}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modelo);
        {
            QFile ini(pastas.filePath(QStringLiteral("programa/ConfigCaminhos.ini")));
            // Each pass writes the file anew, so that the model of the pass before is not left in
            // it. The port is also typed with blanks around it and must be read without them.
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(QByteArray("[ConfiguracaoImpressoras]\r\nMODELO_ID=") + caso.modelo + "\r\nPORTA= /dev/usb/lp0 \r\n");
        }
        novaJanela();
        // Another model first, so that keeping it shows.
        j->ZUZuPosPrinter1().SetModelo(caso.esperado == ppTexto ? ppEscDaruma : ppTexto);
        j->ZUZuSAT().SetExtrato(&j->ZUZuSATExtratoESCPOS1());
        j->ConfigurarExtratoSAT();
        EXPECT_EQ(j->ZUZuPosPrinter1().Modelo(), caso.esperado);
        EXPECT_EQ(j->ZUZuPosPrinter1().Porta, QStringLiteral("/dev/usb/lp0"));
    }
}

TEST_F(ProcessosNFe, InitialisationSwitchesTheLibraryAndTheStatusListsSeventeenLines)
{
    // Process 10 in a fresh window.
    j->bSAT = true;
    j->NFe_Executar = P::obTestar_SAT;
    j->FormActivate();
    EXPECT_EQ(j->lblStatus->text(), QStringLiteral("Inicializado com sucesso!"));
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("SAT:ligar")});

    novaJanela();
    EXPECT_TRUE(j->InicializarSAT());
    EXPECT_EQ(j->lblStatus->text(), QStringLiteral("Inicializado com sucesso!"));
    // The same method switches the library on and off in turn: a second call turns it off, returns
    // false and says so in the label.
    EXPECT_FALSE(j->InicializarSAT());
    EXPECT_EQ(j->lblStatus->text(), QStringLiteral("NÃO Inicializado!"));

    j->ConsultarStatusSAT();
    QStringList linhas = j->MemoInfo->toPlainText().split(QLatin1Char('\n'));
    // Lines are then checked by position: the first, the fourth and the last. The last shows that
    // the list is complete and in order.
    ASSERT_EQ(linhas.size(), 17);
    EXPECT_EQ(linhas.value(0), QStringLiteral("NSERIE.........: 900004019"));
    EXPECT_EQ(linhas.value(3), QStringLiteral("NIVEL_BATERIA..: MEDIO"));
    EXPECT_EQ(linhas.value(16), QStringLiteral("ESTADO_OPERACAO: BLOQUEIO_SEFAZ"));

    // A refused query tells the device's reply, not a status it did not give: neither the
    // empty record's "CONECTADO" nor what the same window read before.
    for (const bool lidoAntes : {false, true}) {
        SCOPED_TRACE(lidoAntes);
        novaJanela();
        // When true, the window first reads a full status and then gets the refusal, so old values
        // are there to be printed by mistake. When false, the record is still empty.
        if (lidoAntes) j->ConsultarStatusSAT();
        j->codigoStatusSAT = 6002;
        j->ConsultarStatusSAT();
        EXPECT_EQ(j->MemoInfo->toPlainText(),
                  QStringLiteral("O SAT não informou o seu status.\nCódigo: 6002 - SAT bloqueado pelo contribuinte"));
    }
}

TEST_F(ProcessosNFe, ACfeKeyFromOutsideNamesItsFileWithItsLettersAndDigitsOnly)
{
    j->ConfigurarSAT();
    // The month folder comes from the key's own digits: after the state 35, "2403" is March 2024.
    // In the third case the separators fall inside those digits, so the key must be reduced to
    // letters and digits before the month is cut from it. The second shows that ".." and slashes
    // cannot lead out of the folder.
    const struct { const char* chave; const char* arquivo; } casos[] = {
        {"CFe35240311222333000181590000040190000123456", "CFe/202403/AD35240311222333000181590000040190000123456.xml"},
        {"CFe35240311222333000181590000040190000123456/../../../fora", "CFe/202403/AD35240311222333000181590000040190000123456fora.xml"},
        {"CFe3524..\\..\\0311222333000181590000040190000123456", "CFe/202403/AD35240311222333000181590000040190000123456.xml"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(QDir::cleanPath(j->ArquivoVendaCFe(QString::fromLatin1(c.chave))), QDir::cleanPath(Pasta(QString::fromLatin1(c.arquivo))));
    }
}

TEST_F(ProcessosNFe, ASaleBuildsTheCfeAndNamesItsFileByTheKeysMonth)
{
    exec("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (903, 'Quilo', 'KG') matching (ID)");
    produto(7, 903, "", "DOCE");
    notaRow(501, "S", "V", QVariant(), nota_teste::kHoje, 50, "000000124");
    // 3 x 10 less 0.50 is 29.50, which the two payments below, 20 and 9.50, cover exactly.
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
         "VALOR_ACRESCIMO, VALOR_TOTAL, CST, NCM) values (11, 501, 7, '5.102', 3, 10, 0.5, 0, 29.5, '0102', '17049020')");
    exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {501}));
    j->iID_Nota_ou_Cupom = 501;
    j->sCFOP = QStringLiteral("5102");
    auto cobranca = [this](int id, double valor) {
        j->cdsCobranca.Append();
        j->cdsCobranca.FieldByName(QStringLiteral("id")).SetAsInteger(id);
        j->cdsCobranca.FieldByName(QStringLiteral("Valor")).SetAsFloat(valor);
        j->cdsCobranca.Post();
    };
    cobranca(2, 20);
    cobranca(10, 9.5);
    QString enviado;
    const QString chave = QStringLiteral("CFe35240311222333000181590000040190000123456");
    // The service's answer is a set of named texts. The unknown name "outro" is there to show that
    // it does no harm. The lambda refers to locals of this test and is replaced in TearDown().
    ServicoCFeRemoto().EnviarVenda = [&](const QString& xml) {
        enviado = xml;
        return TRespostaCFeRemoto{{QStringLiteral("WScStat"), QStringLiteral("6000")},
                                  {QStringLiteral("sRespostaSEFAZ"), QStringLiteral("Emitido com sucesso")},
                                  {QStringLiteral("sWSProtocolo"), QStringLiteral("P1")},
                                  {QStringLiteral("sChave"), chave},
                                  {QStringLiteral("outro"), QStringLiteral("x")}};
    };
    j->ConfigurarSAT();
    j->TransmitirSAT();
    EXPECT_TRUE(j->bProcesso_Geracao_OK) << j->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(j->WS_cStat, 6000);
    EXPECT_EQ(j->sRespostaSEFAZ, QStringLiteral("Emitido com sucesso"));
    EXPECT_EQ(j->sChaveAcessoNFe, chave);
    EXPECT_EQ(QDir::cleanPath(j->sNomeCaminhoArquivoXML),
              QDir::cleanPath(Pasta(QStringLiteral("CFe/202403/AD") + chave.mid(3) + QStringLiteral(".xml"))));
    EXPECT_TRUE(j->chamadas.contains(QStringLiteral("Extrato:") + chave));
    // The CF-e the service got is the one the memo shows.
    EXPECT_TRUE(enviado.contains(QStringLiteral("<cProd>0007</cProd>"))) << enviado.toStdString();
    EXPECT_TRUE(j->MemoInfo->toPlainText().contains(QStringLiteral("<cProd>0007</cProd>")));

    const TCFe& cfe = j->ZUZuSAT().CFe();
    ASSERT_EQ(cfe.Det.Count(), 1);
    const auto& d = cfe.Det.Items(0);
    EXPECT_EQ(d.Prod.cProd, QStringLiteral("0007"));
    // A unit of two letters gets its "x" here too, as in the NF-e.
    EXPECT_EQ(d.Prod.uCom, QStringLiteral("KGx"));
    EXPECT_EQ(d.Prod.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(d.Prod.vDesc, Money::parse(QStringLiteral("0.5")));
    // 12 % of 3 x 10 = 30.00, before the discount; taken on 29.50 it would be 3.54.
    EXPECT_EQ(d.Imposto.vItem12741, Money::parse(QStringLiteral("3.60")));
    EXPECT_EQ(d.Imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(cfe.Total.vCFeLei12741, Money::parse(QStringLiteral("3.60")));
    ASSERT_EQ(cfe.Pagto.Count(), 2);
    EXPECT_EQ(cfe.Pagto.Items(0).cMP, mpCartaodeCredito);
    // Payment 10 has no means of its own, so it must keep the value a newly added payment starts
    // with. That value is taken from a new collection instead of being assumed.
    CFe::TMPCollection novos;
    EXPECT_EQ(cfe.Pagto.Items(1).cMP, novos.Add().cMP);
    // The charges are used up by the transmission. The second window below starts without any.
    EXPECT_EQ(j->cdsCobranca.RecordCount(), 0);

    // Under the normal regime the items carry CST 00 at 18 %.
    novaJanela();
    j->iID_Nota_ou_Cupom = 501;
    // The row still says 0102. With the regime empty the window must read it as the normal regime
    // and change the code to CST 00.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime.clear();
    j->ConfigurarSAT();
    j->TransmitirSAT();
    const auto& n = j->ZUZuSAT().CFe().Det.Items(0);
    EXPECT_EQ(n.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(n.Imposto.ICMS.pICMS, Money(18));
}

// The approximate taxes of a sale: 12 % of each item's value as the device computes it (the
// CF-e's truncation rule), in cents as the receipt prints them, and the receipt's total is the
// sum of what its items print.
TEST_F(ProcessosNFe, TheSalesApproximateTaxesAreInCentsAndTheTotalIsTheirSum)
{
    const struct {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> itens;  // quantity, unit price
        std::vector<const char*> porItem;
        const char* total;
    } casos[] = {
        // 12 % of 0,10 is 0,012: each item prints 0,01 and the three 0,03, not 0,04.
        {"three of ten cents", {{"1", "0.10"}, {"1", "0.10"}, {"1", "0.10"}}, {"0.01", "0.01", "0.01"}, "0.03"},
        // 3 x 33,33 = 99,99; 12 % = 11,9988.
        {"thirds", {{"3", "33.33"}}, {"12.00"}, "12.00"},
        // 0,5 x 0,41 = 0,205, which the device truncates to 0,20: 12 % = 0,024.
        {"half a unit", {{"0.5", "0.41"}, {"0.5", "0.41"}}, {"0.02", "0.02"}, "0.04"},
        // 7 x 0,35 = 2,45 and 1,5 x 0,35 = 0,525 (0,52): 0,294 and 0,0624.
        {"mixed", {{"7", "0.35"}, {"1.5", "0.35"}}, {"0.29", "0.06"}, "0.35"},
    };
    int nota = 600;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++nota;
        notaRow(nota, "S", "V", QVariant(), nota_teste::kHoje, 50, QString::number(nota).toLatin1().constData());
        // Item IDs start at ten times the note's number, 6010 for note 601, so the notes of the
        // different cases do not clash.
        int id = nota * 10;
        for (const auto& [q, u] : caso.itens)
            exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
                 "VALOR_ACRESCIMO, VALOR_TOTAL, CST, NCM) values (?, ?, 21, '5.102', ?, ?, 0, 0, 0, '0102', '95059000')",
                 {++id, nota, QString::fromLatin1(q), QString::fromLatin1(u)});
        exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {nota}));
        QString enviado;
        ServicoCFeRemoto().EnviarVenda = [&](const QString& xml) {
            enviado = xml;
            return TRespostaCFeRemoto{{QStringLiteral("WScStat"), QStringLiteral("6000")},
                                      {QStringLiteral("sChave"), QStringLiteral("CFe35240311222333000181590000040190000123456")}};
        };
        novaJanela();
        j->iID_Nota_ou_Cupom = nota;
        j->sNumNF = QString::number(nota);
        j->sCFOP = QStringLiteral("5102");
        j->ConfigurarSAT();
        j->TransmitirSAT();
        ASSERT_TRUE(j->bProcesso_Geracao_OK) << j->MemoInfo->toPlainText().toStdString();
        const TCFe& cfe = j->ZUZuSAT().CFe();
        ASSERT_EQ(cfe.Det.Count(), int(caso.porItem.size()));
        for (int i = 0; i < cfe.Det.Count(); ++i)
            EXPECT_EQ(cfe.Det.Items(i).Imposto.vItem12741, Money::parse(QString::fromLatin1(caso.porItem[size_t(i)]))) << i;
        EXPECT_EQ(cfe.Total.vCFeLei12741, Money::parse(QString::fromLatin1(caso.total)));
        // The total is looked for in the text sent to the service as well, with its two decimals,
        // since a model with more decimals could still compare well by itself.
        EXPECT_TRUE(enviado.contains(QStringLiteral("<vCFeLei12741>%1</vCFeLei12741>").arg(QString::fromLatin1(caso.total))))
            << enviado.toStdString();
    }
}

TEST_F(ProcessosNFe, ARefusedSaleListsTheDevicesAnswerAndWithoutAServiceNothingIsAccepted)
{
    // No service is set up here, so there is no answer at all: the status stays at 0 and this must
    // count as a failure.
    j->ConfigurarSAT();
    j->TransmitirSAT();
    EXPECT_EQ(j->WS_cStat, 0);
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_EQ(j->lbl_transmitir->text(), QStringLiteral("Problemas ao Transmitir."));

    novaJanela();
    // A refusal with a code and no reason. The memo's alert line then ends right after the colon.
    ServicoCFeRemoto().EnviarVenda = [](const QString&) {
        return TRespostaCFeRemoto{{QStringLiteral("WScStat"), QStringLiteral("6001")}};
    };
    j->ConfigurarSAT();
    j->TransmitirSAT();
    EXPECT_EQ(j->WS_cStat, 6001);
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    const QString memo = j->MemoInfo->toPlainText();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nAlerta NFe:00000123: \n"))) << memo.toStdString();
}

TEST_F(ProcessosNFe, ReprintAndCancellationFindTheSaleInItsOwnMonthsFolder)
{
    // A sale of March 2024, the program running in March 2026.
    const QString chave = QStringLiteral("35240311222333000181590000040190000123456");
    j->ConfigurarSAT();
    {
        // The sale is written by the component's own writer, so the reprint reads a file of the
        // real form. The block closes it before the window opens it.
        TCFe venda;
        venda.infCFe.ID = QStringLiteral("CFe") + chave;
        venda.ide.cUF = 35;
        venda.ide.numeroCaixa = 1;
        venda.Dest.CNPJCPF = QStringLiteral("52998224725");
        const QString arquivo = Pasta(QStringLiteral("CFe/202403/AD") + chave + QStringLiteral(".xml"));
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(venda.GerarXML(false));
    }
    j->EditChave->setText(QStringLiteral("CFe") + chave);
    j->ReimprimirSAT();
    EXPECT_TRUE(QFile::exists(j->sNomeCaminhoArquivoXML)) << j->sNomeCaminhoArquivoXML.toStdString();
    // The sale was saved as "CFe" plus the digits, yet after reading it back the ID is the digits
    // alone, unlike right after a transmission.
    EXPECT_TRUE(j->chamadas.contains(QStringLiteral("Extrato:") + chave)) << j->chamadas.join(' ').toStdString();

    QString cancelado;
    ServicoCFeRemoto().EnviarCancelamento = [&](const QString& xml) {
        cancelado = xml;
        return TRespostaCFeRemoto{{QStringLiteral("WScStat"), QStringLiteral("7000")}};
    };
    novaJanela();
    // The key is given without its prefix this time, and with it in the reprint: both forms must
    // lead to the same file.
    j->EditChave->setText(chave);
    j->ConfigurarSAT();
    j->CancelarCFe();
    EXPECT_EQ(j->WS_cStat, 7000);
    EXPECT_FALSE(cancelado.isEmpty());
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("NFC-e cancelada com sucesso!"));
    EXPECT_TRUE(j->MemoInfo->toPlainText().contains(QStringLiteral("Chave de Cancelamento: CFe"))) << j->MemoInfo->toPlainText().toStdString();

    // An empty cancellation is refused: nothing goes to the device or to the service.
    cancelado.clear();
    novaJanela();
    j->cancelamentoVazio = true;
    j->EditChave->setText(chave);
    j->ConfigurarSAT();
    j->CancelarCFe();
    EXPECT_EQ(j->WS_cStat, 0);
    EXPECT_TRUE(cancelado.isEmpty());
    EXPECT_EQ(j->lbl_ok->text(), QStringLiteral("Problemas no cancelamento da NFC-e"));
    // The library was switched on for the attempt, but no receipt was printed after it.
    EXPECT_EQ(j->chamadas, QStringList{QStringLiteral("SAT:ligar")});
}

TEST_F(ProcessosNFe, TheLocalSettingsSatTestShowsTheDevicesStatus)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1 where ID_EMPRESA = 1");
    // The settings are kept in memory, so they are loaded again after the row is changed.
    ConfigGerais::Carrega(1);
    // The settings form creates the window by its class name, so registering the test's window
    // under that name makes the form use it.
    FormFactory::RegisterForm(QStringLiteral("TfProgresso_NFe_NFCe"), [](QWidget* o) {
        auto* w = new JanelaDupla();
        // The flags are passed along because setParent() with the parent alone would turn the
        // dialog into a plain child widget.
        w->setParent(o, w->windowFlags());
        return w;
    });
    QStringList linhas;
    // Runs in place of the modal loop: it starts the process as showing the window would, and
    // copies the memo while the window still exists. Any other dialog is turned down.
    dialogs.service->onShowModal = [&](QDialog* d) {
        auto* w = qobject_cast<TfProgresso_NFe_NFCe*>(d);
        if (!w) return int(QDialog::Rejected);
        w->FormActivate();
        linhas = w->MemoInfo->toPlainText().split(QLatin1Char('\n'));
        return int(QDialog::Accepted);
    };
    {
        TfConfiguracoesLocais f;
        f.btnTestarSATClick();
    }
    // The registration is shared by the whole process, so the real window is put back for the
    // tests that follow.
    FormFactory::RegisterForm(QStringLiteral("TfProgresso_NFe_NFCe"), [](QWidget* o) { return new TfProgresso_NFe_NFCe(o); });
    ASSERT_EQ(linhas.size(), 17) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas.value(0), QStringLiteral("NSERIE.........: 900004019"));
    EXPECT_EQ(linhas.value(2), QStringLiteral("STATUS_LAN.....: CONECTADO"));
}

// ---------------------------------------------------------------- from the invoice form

TEST_F(ProcessosNFe, TheInvoiceFormRecordsTheNotesOwnStatusAndVerifiesWithItsKey)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1, FORMA_VISUALIZAR_PREDANFE = 1 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    // The note keeps the fixture's totals: products 95, the item's 1 off, 94.
    exec("update NOTAFISCAL set NFE_SITUACAO = 'E', TIPO_NOTA = 1, FRETE_POR_CONTA = '9' where ID = 500");
    // The form loads the settings of the company when it shows; the test's come back after.
    TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
    // Copies of the two parts of the settings, taken before the form is opened, since opening it
    // replaces them with the company's.
    const TConfiguracaoNFe nfe = c;
    const TConfiguracaoEmitente emitente = c;
    TfNotaFiscal& f = abre("Saida");
    c.TConfiguracaoNFe::operator=(nfe);
    c.TConfiguracaoEmitente::operator=(emitente);
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 500));
    f.ac_visualizarExecute();

    // The form's windows are the test's, run as the modal loop would run them.
    QList<JanelaDupla*> criadas;
    JanelasFiscais::CriarProgressoNFe() = [&](QWidget*) {
        auto* w = new JanelaDupla();
        w->ZUZuNFe().SetDANFE(&danfe);
        w->ZUZuNFe().SetMAIL(&mail);
        // The verification finds the note authorised late.
        if (!criadas.isEmpty()) w->cStatConsulta = 150;
        criadas << w;
        return w;
    };
    // Takes the window creator, which refers to locals of this test, out again even when an ASSERT
    // ends the test early.
    struct Restaura {
        ~Restaura() { JanelasFiscais::Restaurar(); }
    } restaura;
    QStringList chamadas;
    dialogs.service->onShowModal = [&](QDialog* d) {
        if (auto* w = dynamic_cast<JanelaDupla*>(d)) {
            w->FormActivate();
            // Collected while the window is open, because its own log goes with it.
            chamadas << w->chamadas;
        }
        return 1;
    };
    RunHandler([&] { f.sbEmitirNFeClick(); });
    ASSERT_EQ(criadas.size(), 1) << dialogs.service->texts().join(" | ").toStdString();
    const QString chave = value("select CHAVE_ACESSO from NOTAFISCAL where ID = 500").toString().trimmed();
    // The column holds the first 43 digits of the key; the check digit has a column of its own and
    // is joined again further down.
    EXPECT_EQ(chave.size(), 43) << dialogs.service->texts().join(" | ").toStdString();
    // The window reports the note's own answer, not the batch's.
    EXPECT_EQ(value("select NFE_SITUACAO from NOTAFISCAL where ID = 500").toString().trimmed().toStdString(), "A");
    EXPECT_EQ(value("select NUMERO from NOTAFISCAL where ID = 500").toString().trimmed().toStdString(), "000000123");
    EXPECT_EQ(Autorizadas().filter("-procNFe.xml").size(), 1);

    // The verification asks with the note's own key and records the note's own code.
    RunHandler([&] { f.btnLoteProcClick(); });
    ASSERT_EQ(criadas.size(), 2);
    EXPECT_EQ(value("select NFE_SITUACAO from NOTAFISCAL where ID = 500").toString().trimmed().toStdString(), "A");
    EXPECT_EQ(value("select CHAVE_ACESSO from NOTAFISCAL where ID = 500").toString().trimmed(), chave);
    const QString completa = chave + value("select DIGITO_CHAVE_ACESSO from NOTAFISCAL where ID = 500").toString().trimmed();
    // One query from the emission and one from the verification; the second must use all 44
    // digits.
    EXPECT_EQ(chamadas.filter("Consultar:").size(), 2) << chamadas.join(" | ").toStdString();
    EXPECT_TRUE(chamadas.endsWith(QStringLiteral("Consultar:") + completa)) << chamadas.join(" | ").toStdString();
    QSqlQuery q(DMServer->ConexaoDBNFe());
    ASSERT_TRUE(q.exec("select STATUSINTERNO, CODIGORETORNO from ARQUIVOSNFE order by ID"));
    QStringList guardados;
    while (q.next()) guardados << q.value(0).toString().trimmed() + "/" + q.value(1).toString();
    // One stored record for each process, both authorised and each with its own code. These rows
    // are in the separate database of the NF-e files.
    EXPECT_EQ(guardados, (QStringList{"A/100", "A/150"}));
}

}  // namespace
