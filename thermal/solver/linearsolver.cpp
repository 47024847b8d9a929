#include "thermal/solver/linearsolver.h"

#include "thermal/solver/bandsolver.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>

SSymmetricPattern SSymmetricPattern::FromGroups(int aN, const std::vector<std::vector<int>>& aGroups)
{
    std::vector<std::vector<int>> columns(aN);
    for (int c = 0; c < aN; ++c)
        columns[c].push_back(c);
    for (const std::vector<int>& g : aGroups)
        for (int a : g)
            for (int b : g)
                if (a > b)
                    columns[b].push_back(a);
    SSymmetricPattern p;
    p.n = aN;
    p.start.assign(1, 0);
    for (std::vector<int>& c : columns)
    {
        std::sort(c.begin(), c.end());
        c.erase(std::unique(c.begin(), c.end()), c.end());
        p.rows.insert(p.rows.end(), c.begin(), c.end());
        p.start.push_back(static_cast<int>(p.rows.size()));
    }
    return p;
}

int SSymmetricPattern::Find(int aRow, int aColumn) const
{
    const int row = std::max(aRow, aColumn), column = std::min(aRow, aColumn);
    if (column < 0 || row >= n)
        return -1;
    const auto first = rows.begin() + start[column], last = rows.begin() + start[column + 1];
    const auto at = std::lower_bound(first, last, row);
    return at != last && *at == row ? static_cast<int>(at - rows.begin()) : -1;
}

namespace
{
/// The band elimination (bandsolver.h) over the pattern's values.
class CBandLinearSolver final : public ILinearSolver
{
public:
    void Analyse(const SSymmetricPattern& aPattern) override
    {
        m_n = aPattern.n;
        int width = 0;
        for (int c = 0; c < m_n; ++c)
            for (int s = aPattern.start[c]; s < aPattern.start[c + 1]; ++s)
                width = std::max(width, aPattern.rows[s] - c);
        m_bandwidth = width + 1;
        m_position.resize(aPattern.rows.size());
        for (int c = 0; c < m_n; ++c)
            for (int s = aPattern.start[c]; s < aPattern.start[c + 1]; ++s)
                m_position[s] = static_cast<std::size_t>(c) * m_bandwidth + (aPattern.rows[s] - c);
        m_band.assign(static_cast<std::size_t>(m_n) * m_bandwidth, 0.0);
    }

    bool Factorise(const std::vector<double>& aValues) override
    {
        std::fill(m_band.begin(), m_band.end(), 0.0);
        for (std::size_t s = 0; s < m_position.size(); ++s)
            m_band[m_position[s]] = aValues[s];
        return FactorBandedSystem(m_band.data(), m_n, m_bandwidth);
    }

    void Solve(std::vector<double>& aRhs) override { SubstituteBandedSystem(m_band.data(), m_n, m_bandwidth, aRhs.data()); }

private:
    int                      m_n = 0;
    int                      m_bandwidth = 1;
    std::vector<std::size_t> m_position;  ///< band index of every slot
    std::vector<double>      m_band;
};

/// Eigen's simplicial LDL^T. The approximate minimum degree ordering is computed once and the
/// pattern permuted by it once; every factorisation then only scatters the values into the
/// permuted matrix, which the factorisation reads in place (upper triangle, column-major).
class CSparseLinearSolver final : public ILinearSolver
{
public:
    void Analyse(const SSymmetricPattern& aPattern) override
    {
        const int n = aPattern.n, nnz = aPattern.Size();
        // The pattern with every value its slot number + 1: after the permutation the values
        // tell where every permuted entry comes from (small integers survive exactly).
        Matrix lower(n, n);
        lower.resizeNonZeros(nnz);
        std::copy(aPattern.start.begin(), aPattern.start.end(), lower.outerIndexPtr());
        std::copy(aPattern.rows.begin(), aPattern.rows.end(), lower.innerIndexPtr());
        for (int s = 0; s < nnz; ++s)
            lower.valuePtr()[s] = s + 1.0;
        Eigen::AMDOrdering<int>{}(lower, m_inverse);
        m_permutation = m_inverse.inverse();
        m_matrix.resize(n, n);
        m_matrix.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(m_permutation);
        m_matrix.makeCompressed();
        m_source.resize(m_matrix.nonZeros());
        for (Eigen::Index k = 0; k < m_matrix.nonZeros(); ++k)
            m_source[k] = static_cast<int>(m_matrix.valuePtr()[k]) - 1;
        m_work.resize(n);
        m_factor.analyzePattern(m_matrix);
    }

    bool Factorise(const std::vector<double>& aValues) override
    {
        double* v = m_matrix.valuePtr();
        for (std::size_t k = 0; k < m_source.size(); ++k)
            v[k] = aValues[m_source[k]];
        m_factor.factorize(m_matrix);
        if (m_factor.info() != Eigen::Success)
            return false;
        // As the band elimination: every pivot positive and finite.
        const auto& d = m_factor.vectorD();
        return d.size() == 0 || (d.allFinite() && d.minCoeff() > 0.0);
    }

    void Solve(std::vector<double>& aRhs) override
    {
        Eigen::Map<Eigen::VectorXd> rhs(aRhs.data(), static_cast<Eigen::Index>(aRhs.size()));
        m_work = m_permutation * rhs;
        m_factor.matrixL().solveInPlace(m_work);
        m_work = m_work.cwiseQuotient(m_factor.vectorD());
        m_factor.matrixU().solveInPlace(m_work);
        rhs = m_inverse * m_work;
    }

private:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
    using Permutation = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;
    Matrix                                                                     m_matrix;  ///< permuted, upper
    std::vector<int>                                                           m_source;  ///< pattern slot of every entry
    Permutation                                                                m_permutation, m_inverse;
    Eigen::SimplicialLDLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> m_factor;
    Eigen::VectorXd                                                            m_work;
};
} // namespace

std::unique_ptr<ILinearSolver> MakeLinearSolver(ELinearSolver aKind)
{
    if (aKind == ELinearSolver::Band)
        return std::make_unique<CBandLinearSolver>();
    return std::make_unique<CSparseLinearSolver>();
}
