// Shared pieces of the bank-layout tests: a component with its payee, titles, the
// written remittance read back as lines, a field reader by 1-based position and a
// builder of return lines from (position, text) pairs.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"

namespace layoutteste {

inline QString Msg(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// A remittance holding a title whose instruction has no code in its layout: refused in the
// shared words (the instruction, the title, the layout and the bank named), and no file written.
template <class Remessa>
void EsperaRecusaSemCodigo(Remessa& x, const TZUZuTitulo* t, int cnab,
                           const QString& ocorrencia = QStringLiteral("Remessa Sustar Protesto"))
{
    EXPECT_EQ(Msg([&] { x.remessa(); }),
              QStringLiteral("A ocorrência \"%1\" do título %2 não tem código no layout CNAB%3 do %4 e não pode ser enviada.")
                  .arg(ocorrencia, t->NossoNumero())
                  .arg(cnab)
                  .arg(x.boleto.Banco()->Nome()));
    EXPECT_FALSE(x.arquivoGravado());
}

// Positions as the bank tables give them: 1-based, with a length.
inline QString F(const QString& linha, int pos, int len)
{
    return linha.mid(pos - 1, len);
}

inline QDate D(int a, int m, int d)
{
    return QDate(a, m, d);
}

// True when every character of every line is plain ASCII (no accented byte reaches the file).
inline bool SoAscii(const QStringList& linhas)
{
    for (const QString& l : linhas)
        for (QChar c : l)
            if (c.unicode() > 126)
                return false;
    return true;
}

// A payer with accented name, district and city, as the receipt and slip forms pass it.
inline void SacadoAcentuado(TZUZuSacado& s)
{
    s.NomeSacado = QStringLiteral("João Conceição");
    s.Bairro = QStringLiteral("São José");
    s.Cidade = QStringLiteral("Ribeirão Preto");
}

// A line of `width` blanks with the given texts written at their positions.
inline QString Linha(int width, std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(width, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos)
        l.replace(pos - 1, texto.size(), texto);
    return l;
}

struct Componente {
    TZUZuBoleto boleto;
    QTemporaryDir dir;

    explicit Componente(TZUZuTipoCobranca banco)
    {
        Clock::SetFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));
        boleto.Banco()->setTipoCobranca(banco);
        TZUZuCedente* c = boleto.Cedente();
        c->Nome = QStringLiteral("Buffet Alegria Ltda");
        c->setTipoInscricao(pJuridica);
        c->setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.DirArqRemessa = dir.path();
        boleto.NomeArqRemessa = QStringLiteral("remessa.txt");
    }
    ~Componente() { Clock::SetFixed(QDateTime()); }

    TZUZuCedente* cedente() { return boleto.Cedente(); }

    TZUZuTitulo* titulo(const QString& carteira, const QString& nossoNumero, const Money& valor, const QDate& venc)
    {
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setCarteira(carteira);
        t->setNossoNumero(nossoNumero);
        t->ValorDocumento = valor;
        t->setVencimento(venc);
        t->DataDocumento = QDate(2026, 12, 1);
        t->NumeroDocumento = QStringLiteral("DOC-%1").arg(boleto.ListadeBoletos().Count());
        t->SeuNumero = QStringLiteral("SEU%1").arg(boleto.ListadeBoletos().Count());
        t->Sacado.NomeSacado = QStringLiteral("Maria das Festas");
        t->Sacado.Pessoa = pFisica;
        t->Sacado.CNPJCPF = QStringLiteral("111.444.777-35");
        t->Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t->Sacado.Numero = QStringLiteral("100");
        t->Sacado.Bairro = QStringLiteral("Centro");
        t->Sacado.Cidade = QStringLiteral("Vitoria");
        t->Sacado.UF = QStringLiteral("ES");
        t->Sacado.CEP = QStringLiteral("29010-120");
        return t;
    }

    // Writes the remittance and returns its lines (CR LF taken away).
    QStringList remessa(int numero = 7)
    {
        const QString nome = boleto.GerarRemessa(numero);
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = ZUZu::FromCp1252(f.readAll());
        if (texto.endsWith(QStringLiteral("\r\n")))
            texto.chop(2);
        return texto.split(QStringLiteral("\r\n"));
    }

    // The first CNAB 240 detail of the remittance with segment letter `segmento` (empty when none).
    QString segmento240(const QStringList& remessa, QChar segmento) const
    {
        for (const QString& l : remessa)
            if (F(l, 8, 1) == QLatin1String("3") && F(l, 14, 1) == QString(segmento))
                return l;
        return QString();
    }

    bool arquivoGravado() const { return QFile::exists(dir.filePath(QStringLiteral("remessa.txt"))); }

    void retorno(const QStringList& linhas)
    {
        QByteArray bytes = ZUZu::ToCp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QBuffer buf(&bytes);
        boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
        boleto.LerRetorno(&buf);
    }
};

}  // namespace layoutteste
