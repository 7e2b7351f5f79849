// A stand-in for the outside fiscal integrator: a thread that watches the input folder, takes
// each command file (recording its name and text), and leaves in the output folder the reply
// that the test's function gives for the command's session. And a fake clock for the
// exchange's wait: every sleep moves it on (and yields a moment of real time to the watcher).
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Cp1252.h"
#include "nfe/transmission/ZUZuIntegrador.h"

namespace integrador_teste {

// The session number in a command's or a reply's <Identificador><Valor>.
inline int SessaoDe(const QString& xml)
{
    static const QRegularExpression re(QStringLiteral("<Identificador><Valor>(\\d+)</Valor>"));
    const auto m = re.match(xml);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The whole reply of the integrator for a session and an answer in <retorno>.
inline QString RespostaRetorno(int sessao, const QString& retorno)
{
    return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                          "<IntegradorResposta><Codigo>AP</Codigo><Valor>Arquivo processado</Valor></IntegradorResposta>"
                          "<Resposta><retorno>%2</retorno></Resposta></Integrador>")
        .arg(sessao)
        .arg(retorno);
}

class Pastas {
public:
    Pastas()
    {
        QDir(dir.path()).mkpath(QStringLiteral("in"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
    }
    QString Input() const { return dir.path() + QStringLiteral("/in/"); }
    QString Output() const { return dir.path() + QStringLiteral("/out/"); }
    QStringList Arquivos(const QString& pasta) const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir dir;
};

class Vigia {
public:
    // The reply for a command (its session and its text); an empty one leaves the command
    // file where it is, untaken.
    using Responder = std::function<QString(int sessao, const QString& comando)>;

    Vigia(const Pastas& p, Responder r) : pastas_(p), responder_(std::move(r))
    {
        thread_ = std::thread([this] { Roda(); });
    }
    ~Vigia()
    {
        parar_ = true;
        thread_.join();
    }
    QStringList Nomes()
    {
        std::lock_guard<std::mutex> g(m_);
        return nomes_;
    }
    QStringList Comandos()
    {
        std::lock_guard<std::mutex> g(m_);
        return comandos_;
    }

private:
    void Roda()
    {
        while (!parar_) {
            const QDir in(pastas_.Input());
            for (const QString& nome : in.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
                QFile f(in.filePath(nome));
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QString comando = Cp1252ToQString(f.readAll());
                f.close();
                const int sessao = SessaoDe(comando);
                const QString resposta = responder_(sessao, comando);
                if (resposta.isEmpty())
                    continue;
                QFile::remove(in.filePath(nome));
                {
                    std::lock_guard<std::mutex> g(m_);
                    nomes_ << nome;
                    comandos_ << comando;
                }
                const QString destino = pastas_.Output() + QStringLiteral("resposta-%1").arg(sessao);
                QFile o(destino + QStringLiteral(".tmp"));
                o.open(QIODevice::WriteOnly);
                o.write(resposta.toUtf8());
                o.close();
                QFile::rename(destino + QStringLiteral(".tmp"), destino + QStringLiteral(".xml"));
            }
            QThread::msleep(2);
        }
    }

    const Pastas& pastas_;
    Responder responder_;
    std::atomic<bool> parar_{false};
    std::mutex m_;
    QStringList nomes_, comandos_;
    std::thread thread_;
};

// The exchange's clock, moved by its sleeps.
class RelogioFalso {
public:
    explicit RelogioFalso(TComandoIntegrador& c, QDateTime inicio = QDateTime(QDate(2024, 3, 1), QTime(10, 0)))
        : agora(std::move(inicio))
    {
        c.Agora = [this] { return agora; };
        c.Dormir = [this](int ms) {
            agora = agora.addMSecs(ms);
            if (aoDormir)
                aoDormir(ms);
            QThread::msleep(1);
        };
    }
    QDateTime agora;
    std::function<void(int ms)> aoDormir;
};

}  // namespace integrador_teste
