// Writes a CNAB 240 remittance of 10,000 titles through the bank-slip model and
// compares it with the plainest program that writes the same file (the floor): the same
// titles held in plain structures, every record formatted field by field with snprintf
// into a buffer (zero-filled numbers, cut and padded texts, dates, amounts rounded to
// cents, accents taken out of names and addresses) and written with a buffered write.
// Prints titles per second of both and their ratio; the two files must be equal.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"

namespace {

// A CNAB 240 layout with the usual file, batch and title records (segments P and Q),
// every record built field by field through the record builder.
class LayoutCnab240 : public TZUZuBancoClass {
public:
    explicit LayoutCnab240(TZUZuBanco* owner) : TZUZuBancoClass(owner)
    {
        fpNumero = 237;
        fpNome = QStringLiteral("Bench");
        fpTamanhoMaximoNossoNum = 11;
    }

    QString GerarRegistroHeader240(int NumeroRemessa) override
    {
        fLote = 0;
        TZUZuCedente* c = Cedente();
        FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
        a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
            .literal(18, QStringLiteral("2")).number(19, 14, ZUZu::OnlyNumber(c->CNPJCPF()))
            .text(33, 20, c->Convenio).number(53, 5, c->Agencia()).text(58, 1, c->AgenciaDigito)
            .number(59, 12, c->Conta()).text(71, 1, c->ContaDigito).blanks(72, 1).text(73, 30, c->Nome)
            .text(103, 30, QStringLiteral("BANCO BENCH")).blanks(133, 10).literal(143, QStringLiteral("1"))
            .date(144, 8, QDate::currentDate(), QStringLiteral("ddMMyyyy")).zeros(152, 6)
            .number(158, 6, NumeroRemessa).literal(164, QStringLiteral("089")).zeros(167, 5).blanks(172, 69);
        FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
        l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
            .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2)
            .literal(14, QStringLiteral("045")).blanks(17, 1).literal(18, QStringLiteral("2"))
            .number(19, 15, ZUZu::OnlyNumber(c->CNPJCPF())).text(34, 20, c->Convenio).number(54, 5, c->Agencia())
            .text(59, 1, c->AgenciaDigito).number(60, 12, c->Conta()).text(72, 1, c->ContaDigito).blanks(73, 1)
            .text(74, 30, c->Nome).blanks(104, 80).number(184, 8, NumeroRemessa)
            .date(192, 8, QDate::currentDate(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
        return a.toString() + QStringLiteral("\r\n") + l.toString();
    }

    QString GerarRegistroTransacao240(TZUZuTitulo* t) override
    {
        TZUZuCedente* c = Cedente();
        FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
        p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, ++fLote).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, QStringLiteral("01"))
            .number(18, 5, c->Agencia()).text(23, 1, c->AgenciaDigito).number(24, 12, c->Conta())
            .text(36, 1, c->ContaDigito).blanks(37, 1).number(38, 20, t->NossoNumero())
            .number(58, 1, QStringLiteral("1")).literal(59, QStringLiteral("1")).literal(60, QStringLiteral("2"))
            .literal(61, QStringLiteral("2")).literal(62, QStringLiteral("2")).text(63, 15, t->NumeroDocumento)
            .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(86, 15, ZUZu::ToCents(t->ValorDocumento))
            .zeros(101, 5).blanks(106, 1).literal(107, QStringLiteral("02")).text(109, 1, QStringLiteral("N"))
            .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(118, QStringLiteral("1"))
            .date(119, 8, t->DataMoraJuros, QStringLiteral("ddMMyyyy")).number(127, 15, ZUZu::ToCents(t->ValorMoraJuros))
            .literal(142, QStringLiteral("0")).zeros(143, 8).number(151, 15, ZUZu::ToCents(t->ValorDesconto))
            .number(166, 15, ZUZu::ToCents(t->ValorIOF)).number(181, 15, ZUZu::ToCents(t->ValorAbatimento))
            .text(196, 25, t->SeuNumero).literal(221, QStringLiteral("3")).number(222, 2, t->DiasDeProtesto())
            .literal(224, QStringLiteral("2")).zeros(225, 3).literal(228, QStringLiteral("09")).zeros(230, 10)
            .blanks(240, 1);
        const TZUZuSacado& s = t->Sacado;
        FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
        q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, ++fLote).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, QStringLiteral("01"))
            .literal(18, s.CNPJCPF.size() > 11 ? QStringLiteral("2") : QStringLiteral("1"))
            .number(19, 15, s.CNPJCPF).text(34, 40, ZUZu::RemoveAccents(s.NomeSacado))
            .text(74, 40, ZUZu::RemoveAccents(s.Logradouro + QLatin1Char(' ') + s.Numero))
            .text(114, 15, ZUZu::RemoveAccents(s.Bairro)).number(129, 8, s.CEP)
            .text(137, 15, ZUZu::RemoveAccents(s.Cidade)).text(152, 2, s.UF).literal(154, QStringLiteral("0"))
            .zeros(155, 15).blanks(170, 40).zeros(210, 3).blanks(213, 28);
        return p.toString() + QStringLiteral("\r\n") + q.toString();
    }

    QString GerarRegistroTrailler240(QStringList& ARemessa) override
    {
        FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
        l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
            .number(18, 6, fLote + 2).zeros(24, 92).blanks(116, 125);
        FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
        a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
            .literal(18, QStringLiteral("000001")).number(24, 6, fLote + 4).zeros(30, 6).blanks(36, 205);
        Q_UNUSED(ARemessa);
        return l.toString() + QStringLiteral("\r\n") + a.toString();
    }

private:
    int fLote = 0;
};

// ---- the floor ----

struct DataPlana {
    int dia = 0, mes = 0, ano = 0;  // all zero for no date
};

struct TituloPlano {
    std::string documento, nossoNumero, seuNumero, nome, logradouro, numero, bairro, cidade, uf, cep, cpf;
    DataPlana vencimento, emissao, mora;
    int64_t valor = 0, valorMora = 0, desconto = 0, iof = 0, abatimento = 0;  // ten-thousandths
    int diasProtesto = 0;
};

struct CedentePlano {
    std::string nome, cnpj, convenio, agencia, agenciaDigito, conta, contaDigito;
};

DataPlana Plana(const QDate& d)
{
    return d.isValid() ? DataPlana{d.day(), d.month(), d.year()} : DataPlana{};
}

// Cents of an amount in ten-thousandths, an exact half going to the even cent.
long long CentavosPlano(int64_t dezMilesimos)
{
    long long q = dezMilesimos / 100, r = dezMilesimos % 100;
    if (r > 50 || (r == 50 && (q % 2 != 0)))
        ++q;
    return q;
}

// UTF-8 text with the accents of Latin letters taken out (two-byte sequences C3 80 - C3 BF).
std::string SemAcentos(const std::string& s)
{
    static const char tabela[] = "AAAAAA CEEEEIIII NOOOOO  UUUUY  aaaaaa ceeeeiiii nooooo  uuuuy y";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xC3 && i + 1 < s.size()) {
            out += tabela[static_cast<unsigned char>(s[++i]) - 0x80];
        } else {
            out += char(c);
        }
    }
    return out;
}

long long Numero(const std::string& digitos)
{
    return std::strtoll(digitos.c_str(), nullptr, 10);
}

const char* const Zeros = "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

// Writes the remittance of the floor; returns false when the file cannot be written.
bool EscrevePiso(const char* caminho, const CedentePlano& c, const std::vector<TituloPlano>& titulos,
                 int numeroRemessa, const DataPlana& hoje)
{
    FILE* f = std::fopen(caminho, "wb");
    if (!f)
        return false;
    char b[512];
    const long long cnpj = Numero(c.cnpj), agencia = Numero(c.agencia), conta = Numero(c.conta);
    int n = std::snprintf(b, sizeof b,
                          "%03d0000" "0%9s" "2%014lld%-20.20s%05lld%-1.1s%012lld%-1.1s %-30.30s%-30.30s%10s"
                          "1%02d%02d%04d%.6s%06d089%.5s%69s\r\n",
                          237, "", cnpj, c.convenio.c_str(), agencia, c.agenciaDigito.c_str(), conta,
                          c.contaDigito.c_str(), c.nome.c_str(), "BANCO BENCH", "", hoje.dia, hoje.mes, hoje.ano, Zeros,
                          numeroRemessa, Zeros, "");
    std::fwrite(b, 1, size_t(n), f);
    n = std::snprintf(b, sizeof b,
                      "%03d00011R01%2s045 2%015lld%-20.20s%05lld%-1.1s%012lld%-1.1s %-30.30s%80s%08d%02d%02d%04d%.8s%33s\r\n",
                      237, "", cnpj, c.convenio.c_str(), agencia, c.agenciaDigito.c_str(), conta,
                      c.contaDigito.c_str(), c.nome.c_str(), "", numeroRemessa, hoje.dia, hoje.mes, hoje.ano, Zeros, "");
    std::fwrite(b, 1, size_t(n), f);
    int lote = 0;
    for (const TituloPlano& t : titulos) {
        n = std::snprintf(b, sizeof b,
                          "%03d00013%05dP 01%05lld%-1.1s%012lld%-1.1s %020lld" "11222%-15.15s%02d%02d%04d%015lld%.5s 02N"
                          "%02d%02d%04d1%02d%02d%04d%015lld0%.8s%015lld%015lld%015lld%-25.25s3%02d2%.3s09%.10s \r\n",
                          237, ++lote, agencia, c.agenciaDigito.c_str(), conta, c.contaDigito.c_str(),
                          Numero(t.nossoNumero), t.documento.c_str(), t.vencimento.dia, t.vencimento.mes,
                          t.vencimento.ano, CentavosPlano(t.valor), Zeros, t.emissao.dia, t.emissao.mes, t.emissao.ano,
                          t.mora.dia, t.mora.mes, t.mora.ano, CentavosPlano(t.valorMora), Zeros,
                          CentavosPlano(t.desconto), CentavosPlano(t.iof), CentavosPlano(t.abatimento),
                          t.seuNumero.c_str(), t.diasProtesto, Zeros, Zeros);
        std::fwrite(b, 1, size_t(n), f);
        const std::string endereco = SemAcentos(t.logradouro + ' ' + t.numero);
        n = std::snprintf(b, sizeof b,
                          "%03d00013%05dQ 01%c%015lld%-40.40s%-40.40s%-15.15s%08lld%-15.15s%-2.2s0%.15s%40s%.3s%28s\r\n",
                          237, ++lote, t.cpf.size() > 11 ? '2' : '1', Numero(t.cpf), SemAcentos(t.nome).c_str(),
                          endereco.c_str(), SemAcentos(t.bairro).c_str(), Numero(t.cep), SemAcentos(t.cidade).c_str(),
                          t.uf.c_str(), Zeros, "", Zeros, "");
        std::fwrite(b, 1, size_t(n), f);
    }
    n = std::snprintf(b, sizeof b, "%03d00015%9s%06d%.92s%125s\r\n", 237, "", lote + 2, Zeros, "");
    std::fwrite(b, 1, size_t(n), f);
    n = std::snprintf(b, sizeof b, "%03d99999%9s000001%06d%.6s%205s\r\n", 237, "", lote + 4, Zeros, "");
    std::fwrite(b, 1, size_t(n), f);
    return std::fclose(f) == 0;
}

double Segundos(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kTitulos = 10000;
    QTemporaryDir dir;

    TZUZuBoleto boleto;
    boleto.Banco()->setTipoCobranca(cobBradesco);
    boleto.Banco()->InstalarBancoClass(std::make_unique<LayoutCnab240>(boleto.Banco()));
    boleto.LayoutRemessa = c240;
    boleto.DirArqRemessa = dir.path();
    boleto.NomeArqRemessa = QStringLiteral("modelo.rem");
    TZUZuCedente* c = boleto.Cedente();
    c->Nome = QStringLiteral("Buffet Alegria Festas Infantis");
    c->setCNPJCPF(QStringLiteral("11222333000181"));
    c->setConta(QStringLiteral("12345"));
    c->ContaDigito = QStringLiteral("6");
    c->setAgencia(QStringLiteral("1234"));
    c->AgenciaDigito = QStringLiteral("0");
    c->Convenio = QStringLiteral("123456");

    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTitulos; ++i) {
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->NumeroDocumento = QStringLiteral("NF%1").arg(i);
        t->setVencimento(QDate(2026, 1, 1).addDays(i % 365));
        t->DataDocumento = QDate(2025, 12, 1);
        t->ValorDocumento = Money::fromRaw(1000000 + i * 137);
        t->setCarteira(QStringLiteral("9"));
        t->setNossoNumero(QString::number(i));
        t->SeuNumero = QString::number(i);
        t->Sacado.NomeSacado = QStringLiteral("Cliente Número %1 da Silva").arg(i);
        t->Sacado.CNPJCPF = QStringLiteral("52998224725");
        t->Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t->Sacado.Numero = QString::number(i % 900);
        t->Sacado.Bairro = QStringLiteral("Centro");
        t->Sacado.Cidade = QStringLiteral("Vitória");
        t->Sacado.UF = QStringLiteral("ES");
        t->Sacado.CEP = QStringLiteral("29000000");
    }
    // The floor's titles: the same values in plain structures.
    std::vector<TituloPlano> planos;
    planos.reserve(kTitulos);
    for (const auto& t : boleto.ListadeBoletos()) {
        TituloPlano p;
        p.documento = t->NumeroDocumento.toStdString();
        p.nossoNumero = QString::number(t->NossoNumero().toLongLong()).toStdString();
        p.seuNumero = t->SeuNumero.toStdString();
        p.nome = t->Sacado.NomeSacado.toStdString();
        p.logradouro = t->Sacado.Logradouro.toStdString();
        p.numero = t->Sacado.Numero.toStdString();
        p.bairro = t->Sacado.Bairro.toStdString();
        p.cidade = t->Sacado.Cidade.toStdString();
        p.uf = t->Sacado.UF.toStdString();
        p.cep = t->Sacado.CEP.toStdString();
        p.cpf = t->Sacado.CNPJCPF.toStdString();
        p.vencimento = Plana(t->Vencimento());
        p.emissao = Plana(t->DataDocumento);
        p.mora = Plana(t->DataMoraJuros);
        p.valor = t->ValorDocumento.raw();
        p.valorMora = t->ValorMoraJuros.raw();
        p.desconto = t->ValorDesconto.raw();
        p.iof = t->ValorIOF.raw();
        p.abatimento = t->ValorAbatimento.raw();
        p.diasProtesto = t->DiasDeProtesto();
        planos.push_back(std::move(p));
    }
    const CedentePlano cedentePlano{c->Nome.toStdString(), ZUZu::OnlyNumber(c->CNPJCPF()).toStdString(),
                                    c->Convenio.toStdString(), c->Agencia().toStdString(),
                                    c->AgenciaDigito.toStdString(), c->Conta().toStdString(),
                                    c->ContaDigito.toStdString()};
    const DataPlana hoje = Plana(QDate::currentDate());
    const auto t1 = std::chrono::steady_clock::now();
    QString arquivo = boleto.GerarRemessa(1);
    const auto t2 = std::chrono::steady_clock::now();
    // The best of five runs of each side, so that other work on the machine weighs on neither.
    double gerar = Segundos(t1, t2);
    for (int i = 0; i < 4; ++i) {
        const auto a = std::chrono::steady_clock::now();
        arquivo = boleto.GerarRemessa(1);
        gerar = std::min(gerar, Segundos(a, std::chrono::steady_clock::now()));
    }

    QFile lido(arquivo);
    if (!lido.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = lido.readAll();
    const qsizetype numLinhas = bytes.count('\n');

    // The floor: the same records formatted with snprintf and written with a buffered write.
    const QByteArray piso = QFile::encodeName(dir.filePath(QStringLiteral("piso.rem")));
    double escrever = 0;
    for (int i = 0; i < 5; ++i) {
        const auto a = std::chrono::steady_clock::now();
        if (!EscrevePiso(piso.constData(), cedentePlano, planos, 1, hoje))
            return 1;
        const double s = Segundos(a, std::chrono::steady_clock::now());
        escrever = i == 0 ? s : std::min(escrever, s);
    }

    QFile conferido(QString::fromLocal8Bit(piso));
    conferido.open(QIODevice::ReadOnly);
    const bool iguais = conferido.readAll() == bytes;

    const double preencher = Segundos(t0, t1);
    std::printf("CNAB 240, %d titulos, %lld bytes, %lld linhas (arquivos iguais: %s)\n", kTitulos,
                static_cast<long long>(bytes.size()), static_cast<long long>(numLinhas), iguais ? "sim" : "NAO");
    std::printf("preencher o modelo:        %10.0f titulos/s (%.3f s)\n", kTitulos / preencher, preencher);
    std::printf("GerarRemessa pelo modelo:  %10.0f titulos/s (%.3f s)\n", kTitulos / gerar, gerar);
    std::printf("snprintf + fwrite (piso):  %10.0f titulos/s (%.3f s)\n", kTitulos / escrever, escrever);
    std::printf("razao GerarRemessa / piso: %10.1fx\n", gerar / escrever);
    std::printf("razao (preencher + gerar) / piso: %.1fx\n", (preencher + gerar) / escrever);
    return iguais ? 0 : 1;
}
