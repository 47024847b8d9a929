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

/// Eigen's simplicial LDL^T with the approximate minimum degree ordering, computed once.
class CSparseLinearSolver final : public ILinearSolver
{
public:
    void Analyse(const SSymmetricPattern& aPattern) override
    {
        const int nnz = aPattern.Size();
        m_matrix.resize(aPattern.n, aPattern.n);
        m_matrix.resizeNonZeros(nnz);
        std::copy(aPattern.start.begin(), aPattern.start.end(), m_matrix.outerIndexPtr());
        std::copy(aPattern.rows.begin(), aPattern.rows.end(), m_matrix.innerIndexPtr());
        std::fill(m_matrix.valuePtr(), m_matrix.valuePtr() + nnz, 0.0);
        m_solution.resize(aPattern.n);
        m_factor.analyzePattern(m_matrix);
    }

    bool Factorise(const std::vector<double>& aValues) override
    {
        std::copy(aValues.begin(), aValues.end(), m_matrix.valuePtr());
        m_factor.factorize(m_matrix);
        if (m_factor.info() != Eigen::Success)
            return false;
        // As the band elimination: every pivot positive and finite.
        const auto& d = m_factor.vectorD();
        return d.size() == 0 || (d.allFinite() && d.minCoeff() > 0.0);
    }

    void Solve(std::vector<double>& aRhs) override
    {
        const Eigen::Map<Eigen::VectorXd> rhs(aRhs.data(), static_cast<Eigen::Index>(aRhs.size()));
        m_solution = m_factor.solve(rhs);
        std::copy(m_solution.data(), m_solution.data() + m_solution.size(), aRhs.begin());
    }

private:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
    Matrix                                                              m_matrix;
    Eigen::SimplicialLDLT<Matrix, Eigen::Lower, Eigen::AMDOrdering<int>> m_factor;
    Eigen::VectorXd                                                     m_solution;
};
} // namespace

std::unique_ptr<ILinearSolver> MakeLinearSolver(ELinearSolver aKind)
{
    if (aKind == ELinearSolver::Band)
        return std::make_unique<CBandLinearSolver>();
    return std::make_unique<CSparseLinearSolver>();
}
