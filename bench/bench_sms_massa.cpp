// A mass SMS run of 1,000 messages through TfSMSMassa (the provider component, the SOAP call
// over HTTPS with the peer verified, one history row applied per message) against a plain
// libcurl loop posting the same envelopes with the same headers to the same local HTTPS server
// and inserting the same history rows with one prepared statement. Both sides talk to the
// tests' HTTPS server on 127.0.0.1, which answers every request the same way.
#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <curl/curl.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <stdexcept>

#include "data/ConfiguracoesGerais.h"
#include "messaging/uSMSMassa.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "tests/support/HttpsStub.h"

namespace {

// Sizes the form's run, the floor's run and both checks at the end, so the two sides cannot drift
// apart.
constexpr int kMensagens = 1000;

// Drops the response body. It must return the full byte count, because libcurl takes any other
// number as a write error and fails the transfer.
size_t Descarta(char*, size_t tamanho, size_t n, void*) { return tamanho * n; }

// The plain side: one handle, the envelopes the form sent, one prepared insert per message.
double Piso(QSqlDatabase db, const HttpsStub& stub, const QList<QByteArray>& envelopes, int lote)
{
    // The clock starts before the query, the prepare and the handle setup, so the floor pays for
    // its own preparation as well as for the loop.
    QElapsedTimer t;
    t.start();
    QSqlQuery ultimo(db);
    if (!ultimo.exec("select first 1 LOTE, SEUNUMERO from SMS_CLIENTES order by ID desc"))
        throw std::runtime_error(ultimo.lastError().text().toStdString());
    // Numbering continues from the newest history row. An empty table gives 0, so the first
    // insert's ++seu writes 1.
    int seu = ultimo.next() ? ultimo.value(1).toInt() : 0;
    QSqlQuery ins(db);
    ins.prepare("insert into SMS_CLIENTES (ID_EMPRESA, ID_CLIENTE, DATAENVIO, HORAENVIO, MENSAGEM, DATAAGENDADA, HORAAGENDADA, "
                "LOTE, SEUNUMERO, RETORNO, AGENDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    CURL* h = curl_easy_init();
    const QByteArray url = stub.url(QStringLiteral("/reluzcap/wsreluzcap.asmx")).toUtf8();
    const QByteArray ca = HttpsStub::ca().toUtf8();
    curl_slist* cab = nullptr;
    cab = curl_slist_append(cab, "Content-Type: application/soap+xml; charset=utf-8; "
                                 "action=\"https://www.twwwireless.com.br/reluzcap/wsreluzcap/EnviaSMS\"");
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl keeps the pointer to this list instead of copying it, so the list is freed only
    // after the last request.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Descarta);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // One handle serves the whole loop, which lets libcurl reuse a connection if the server leaves
    // it open.
    for (const QByteArray& e : envelopes) {
        // POSTFIELDS is not copied either: the envelope has to stay alive until curl_easy_perform
        // returns, which the caller's list guarantees.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, e.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(e.size()));
        if (curl_easy_perform(h) != CURLE_OK) throw std::runtime_error("curl");
        const QDateTime agora = QDateTime::currentDateTime();
        // The values are bound by position, so their order must follow the column list of the
        // insert. The two typed nulls fill DATAAGENDADA and HORAAGENDADA, as these messages are
        // not scheduled.
        for (const QVariant& v : QVariantList{1, 1, agora.date(), agora.time(), QStringLiteral("Festa de fim de ano"),
                                              QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QTime)), lote, ++seu,
                                              QStringLiteral("OK"), QStringLiteral("N")})
            ins.addBindValue(v);
        if (!ins.exec()) throw std::runtime_error(ins.lastError().text().toStdString());
    }
    curl_slist_free_all(cab);
    curl_easy_cleanup(h);
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetDialogService(std::make_shared<DialogosDeBench>());
    Clock::SetPausas(false);  // the run's waits for the screen are not work
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    HttpsStub stub;
    if (stub.port() <= 0) {
        std::fprintf(stderr, "HTTPS stub: %s\n", stub.erro().c_str());
        return 1;
    }
    stub.responde(RespostaSoap12(QStringLiteral("EnviaSMS"), QStringLiteral("OK")));
    {
        // These keys send the form's requests to the local server and name the authority that
        // signed its certificate, so verification can stay on. They are written before the data
        // modules are built.
        TIniFile ini(QDir(dir.path()).filePath("ConfigCaminhos.ini"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(stub.port());
        ini.WriteString("SMS", "HOST_WS_TWW", host);
        ini.WriteString("SMS", "ARQUIVO_CA", HttpsStub::ca());
    }
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();
    bench_banco::Executa(db, "update EMPRESAS_SMS set USUARIO = 'festa' where ID = 1");
    ConfigGerais::Carrega(1);

    // Starting far above any real time lets the first measurement win the std::min.
    double melhorForm = 1e18, melhorPiso = 1e18;
    // pedidos is the number of requests the stub had received before the current step; it serves
    // as the base for the count check and for fetching envelopes.
    int lote = 0, pedidos = 0;
    // One round each: the server's TLS handshakes dominate both sides, a second round of 2,000
    // requests only adds minutes.
    for (int rodada = 0; rodada < 1; ++rodada) {
        TfSMSMassa f;
        DMClient2->cdsEmpresas_SMS->Open();
        f.edtUsuario->setText("festa");
        f.edtSenha->setText("segredo");
        f.memoMensagem->setPlainText(QStringLiteral("Festa de fim de ano"));
        for (int i = 1; i <= kMensagens; ++i) {
            TClientDataSet& l = *f.cdsSMS;
            l.Append();
            l.FieldByName("ID").SetValue(i);
            // Adding i to 10000000 keeps the number at a fixed width: row 1 gets (011)910000001
            // and row 1000 gets (011)910001000.
            l.FieldByName("celular").SetAsString(QStringLiteral("(011)9%1").arg(10000000 + i));
            l.FieldByName("Nome").SetAsString(QStringLiteral("CLIENTE %1").arg(i));
            l.FieldByName("Marcar").SetAsString("S");
            l.FieldByName("IdCliente").SetValue(1);
            l.Post();
        }
        // The rows are already in the dataset here, so only the sending and its history rows are
        // timed.
        QElapsedTimer t;
        t.start();
        f.EnviarEmMassa(false);
        melhorForm = std::min(melhorForm, double(t.nsecsElapsed()) / 1e6);
        ++lote;
        // A run that sent fewer messages would look faster than it is, and the envelopes copied
        // below would not match the count.
        if (stub.pedidos() != pedidos + kMensagens) {
            std::fprintf(stderr, "the form sent %d of %d messages\n", stub.pedidos() - pedidos, kMensagens);
            return 1;
        }
        QList<QByteArray> envelopes;
        // Requests are fetched from number 1, so the first round takes 1 to 1000. Copying them
        // happens outside both timings.
        for (int i = 1; i <= kMensagens; ++i) envelopes << stub.pedido(pedidos + i);
        pedidos += kMensagens;
        // The floor's rows carry lote 2 in the first round, since lote was already raised to 1
        // after the form's run.
        melhorPiso = std::min(melhorPiso, Piso(db, stub, envelopes, ++lote));
        pedidos += kMensagens;
    }
    QSqlQuery n(db);
    n.exec("select count(*) from SMS_CLIENTES");
    n.next();
    // The database began new, so one round leaves 1,000 rows from each side, 2,000 in all. More
    // rounds would need this expected count multiplied.
    if (n.value(0).toInt() != 2 * kMensagens) {
        std::fprintf(stderr, "history rows: %d\n", n.value(0).toInt());
        return 1;
    }
    std::printf("mass SMS, %d messages with their history rows\n", kMensagens);
    std::printf("  TfSMSMassa run      %9.1f ms\n", melhorForm);
    std::printf("  plain libcurl loop  %9.1f ms\n", melhorPiso);
    std::printf("  ratio               %9.2f (target <= 1.5)\n", melhorForm / melhorPiso);
    // The ratio is form time over floor time: 1500 ms against 1000 ms gives 1.50, just at the
    // target.
    LinhaDaRazao("ratio", melhorForm / melhorPiso, 1.5);
    modulos.Encerra();
    curl_global_cleanup();
    return 0;
}
