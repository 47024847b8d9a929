#include "thermal/solver/ptreesolve.h"

#include "thermal/solver/workteam.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace
{
// The kernels below are templates on the group's size with their short loops unrolled, so that
// the group's values and sums stay in registers while its shared rows stream past; rolled, they
// run at half the speed.
constexpr int kMaxGroup = 8;

/// The forward substitution of one group of K columns from aFirst: the group's own triangle,
/// then its updates to the first aRows of its shared rows.
template <int K>
void forwardGroup(const double* aLx, const int* aLp, int aFirst, const int* aRow, int aRows, double* aW)
{
    double        v[K];
    const double* c[K];
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i)
        v[i] = aW[aFirst + i];
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i)
    {
        const double* col = aLx + aLp[aFirst + i];
#pragma GCC unroll 8
        for (int r = i + 1; r < K; ++r)
            v[r] -= col[r - i] * v[i];
        aW[aFirst + i] = v[i];
        c[i] = col + (K - i);
    }
    for (int t = 0; t < aRows; ++t)
    {
        double s = c[0][t] * v[0];
#pragma GCC unroll 8
        for (int i = 1; i < K; ++i)
            s += c[i][t] * v[i];
        aW[aRow[t]] -= s;
    }
}

/// The backward substitution of one group: its columns' values from those of their shared rows
/// (all solved already), written to aW and, in the original order, to aX.
template <int K>
void backwardGroup(const double* aLx, const int* aLp, int aFirst, const int* aRow, int aRows, const int* aPerm, double* aW,
                   double* aX)
{
    double        s[K] = {};
    const double* col[K];
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i)
        col[i] = aLx + aLp[aFirst + i];
    for (int t = 0; t < aRows; ++t)
    {
        const double x = aW[aRow[t]];
#pragma GCC unroll 8
        for (int i = 0; i < K; ++i)
            s[i] += col[i][K - i + t] * x;
    }
    double v[K];
#pragma GCC unroll 8
    for (int i = K - 1; i >= 0; --i)
    {
        double value = aW[aFirst + i] / col[i][0] - s[i];
#pragma GCC unroll 8
        for (int r = i + 1; r < K; ++r)
            value -= col[i][r - i] * v[r];
        v[i] = value;
        aW[aFirst + i] = value;
        aX[aPerm[aFirst + i]] = value;
    }
}

using ForwardKernel = void (*)(const double*, const int*, int, const int*, int, double*);
using BackwardKernel = void (*)(const double*, const int*, int, const int*, int, const int*, double*, double*);
constexpr ForwardKernel kForward[kMaxGroup + 1] = {nullptr,         forwardGroup<1>, forwardGroup<2>, forwardGroup<3>, forwardGroup<4>,
                                                   forwardGroup<5>, forwardGroup<6>, forwardGroup<7>, forwardGroup<8>};
constexpr BackwardKernel kBackward[kMaxGroup + 1] = {nullptr,          backwardGroup<1>, backwardGroup<2>,
                                                     backwardGroup<3>, backwardGroup<4>, backwardGroup<5>,
                                                     backwardGroup<6>, backwardGroup<7>, backwardGroup<8>};

/// The largest load of aParts bins when aWork is dealt largest first to the least loaded bin;
/// with aBin, also which bin each item went to.
long long deal(std::vector<std::pair<long long, int>>& aWork, int aParts, std::vector<int>* aBin)
{
    std::sort(aWork.begin(), aWork.end(), std::greater<>());
    std::vector<long long> load(aParts, 0);
    long long              largest = 0;
    for (const auto& [work, item] : aWork)
    {
        const int b = static_cast<int>(std::min_element(load.begin(), load.end()) - load.begin());
        load[b] += work;
        largest = std::max(largest, load[b]);
        if (aBin)
            (*aBin)[item] = b;
    }
    return largest;
}
} // namespace

void CTreeParallelSolve::choose(const std::vector<int>& aParent, const int* aLnz, std::vector<int>& aOwner) const
{
    // Work of a subtree: the entries of its columns. Children come before their parent.
    const int              n = m_n;
    std::vector<long long> work(n, 0);
    std::vector<int>       childStart(n + 1, 0), children(n);
    long long              total = 0;
    for (int j = 0; j < n; ++j)
    {
        work[j] += aLnz[j];
        total += aLnz[j];
        if (aParent[j] >= 0)
        {
            work[aParent[j]] += work[j];
            ++childStart[aParent[j] + 1];
        }
    }
    for (int j = 0; j < n; ++j)
        childStart[j + 1] += childStart[j];
    {
        std::vector<int> next(childStart.begin(), childStart.end() - 1);
        for (int j = 0; j < n; ++j)
            if (aParent[j] >= 0)
                children[next[aParent[j]]++] = j;
    }

    // From the roots down: split the heaviest subtree into its children (its column joins the
    // top) while that lowers the estimated time, the largest part plus the top, which runs alone.
    // Give up once the top holds half the work.
    std::priority_queue<std::pair<long long, int>> heap;
    for (int j = 0; j < n; ++j)
        if (aParent[j] < 0)
            heap.push({work[j], j});
    long long                              top = 0;
    std::vector<std::pair<long long, int>> candidates;
    const auto                             snapshot = [&] {
        std::vector<std::pair<long long, int>> all;
        auto                                   copy = heap;
        for (; !copy.empty(); copy.pop())
            all.push_back(copy.top());
        return all;
    };
    candidates = snapshot();
    long long best = total;
    while (m_parts > 1 && !heap.empty() && 2 * top < total)
    {
        const int j = heap.top().second;
        heap.pop();
        top += aLnz[j];
        for (int c = childStart[j]; c < childStart[j + 1]; ++c)
            heap.push({work[children[c]], children[c]});
        std::vector<std::pair<long long, int>> now = snapshot();
        const long long                        estimate = deal(now, m_parts, nullptr) + top;
        if (estimate < best)
        {
            best = estimate;
            candidates = std::move(now);
        }
    }

    // Deal the chosen subtrees to the parts; every other column above them is the top's (-1).
    std::vector<int> roots(candidates.size()), bin(candidates.size());
    std::vector<std::pair<long long, int>> items;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        roots[i] = candidates[i].second;
        items.push_back({candidates[i].first, static_cast<int>(i)});
    }
    deal(items, m_parts, &bin);
    aOwner.assign(n, -2);
    for (std::size_t i = 0; i < roots.size(); ++i)
        aOwner[roots[i]] = bin[i];
    for (int j = n - 1; j >= 0; --j)
        if (aOwner[j] == -2)
            aOwner[j] = aParent[j] >= 0 ? aOwner[aParent[j]] : -1;
}

void CTreeParallelSolve::Analyse(int aN, const int* aLp, const int* aLnz, const int* aLi, const int* aPerm, int aParts)
{
    m_n = aN;
    m_parts = std::max(1, aParts);
    m_lp.assign(aLp, aLp + aN);
    m_lnz.assign(aLnz, aLnz + aN);
    m_perm.assign(aPerm, aPerm + aN);
    m_work.assign(aN, 0.0);

    std::vector<int> parent(aN);
    for (int j = 0; j < aN; ++j)
        parent[j] = aLnz[j] > 1 ? aLi[aLp[j] + 1] : -1;
    std::vector<int> owner;
    choose(parent, aLnz, owner);

    // Groups: a column joins the group before it when it is the parent of the group's last
    // column, in the same part, with that column's pattern below it (one entry shorter).
    m_groups.clear();
    m_rows.clear();
    m_partGroups.assign(m_parts, {});
    m_topGroups.clear();
    for (int j = 0; j < aN;)
    {
        SGroup g;
        g.first = j;
        while (g.size < kMaxGroup && j + g.size < aN && parent[j + g.size - 1] == j + g.size &&
               aLnz[j + g.size - 1] == aLnz[j + g.size] + 1 && owner[j + g.size] == owner[j])
            ++g.size;
        const int last = j + g.size - 1;
        g.shared = aLnz[last] - 1;
        g.rows = static_cast<int>(m_rows.size());
        m_rows.insert(m_rows.end(), aLi + aLp[last] + 1, aLi + aLp[last] + aLnz[last]);
        g.inner = owner[j] < 0 ? g.shared
                               : static_cast<int>(std::count_if(m_rows.begin() + g.rows, m_rows.end(),
                                                                [&](int r) { return owner[r] == owner[j]; }));
        (owner[j] < 0 ? m_topGroups : m_partGroups[owner[j]]).push_back(static_cast<int>(m_groups.size()));
        m_groups.push_back(g);
        j += g.size;
    }

    // The updates that leave the parts, row by row for the top columns, in column order.
    m_topColumns.clear();
    std::vector<int> topIndex(aN, -1);
    for (int j = 0; j < aN; ++j)
        if (owner[j] < 0)
        {
            topIndex[j] = static_cast<int>(m_topColumns.size());
            m_topColumns.push_back(j);
        }
    const int top = static_cast<int>(m_topColumns.size());
    m_gatherStart.assign(top + 1, 0);
    for (int k = 0; k < aN; ++k)
        if (owner[k] >= 0)
            for (int p = aLp[k] + 1; p < aLp[k] + aLnz[k]; ++p)
                if (owner[aLi[p]] < 0)
                    ++m_gatherStart[topIndex[aLi[p]] + 1];
    for (int t = 0; t < top; ++t)
        m_gatherStart[t + 1] += m_gatherStart[t];
    m_gatherValue.resize(m_gatherStart[top]);
    m_gatherColumn.resize(m_gatherStart[top]);
    std::vector<int> next(m_gatherStart.begin(), m_gatherStart.end() - 1);
    long long        topEntries = 0, entries = 0;
    for (int k = 0; k < aN; ++k)
    {
        entries += aLnz[k];
        if (owner[k] < 0)
            topEntries += aLnz[k];
        else
            for (int p = aLp[k] + 1; p < aLp[k] + aLnz[k]; ++p)
                if (owner[aLi[p]] < 0)
                {
                    const int q = next[topIndex[aLi[p]]]++;
                    m_gatherValue[q] = p;
                    m_gatherColumn[q] = k;
                }
    }
    m_topShare = entries > 0 ? static_cast<double>(topEntries) / static_cast<double>(entries) : 0.0;

    // The gather in m_parts chunks of about equal entries (a column counting one more).
    m_chunkStart.assign(1, 0);
    const long long load = m_gatherStart[top] + top;
    for (int t = 0, chunk = 1; t < top && chunk < m_parts; ++t)
        if (static_cast<long long>(m_gatherStart[t + 1] + t + 1) * m_parts >= load * chunk)
        {
            m_chunkStart.push_back(t + 1);
            ++chunk;
        }
    if (m_chunkStart.back() != top)
        m_chunkStart.push_back(top);
}

bool CTreeParallelSolve::HasLayout(int aN, const int* aLp, const int* aLnz) const
{
    return aN == m_n && std::equal(m_lp.begin(), m_lp.end(), aLp) && std::equal(m_lnz.begin(), m_lnz.end(), aLnz);
}

void CTreeParallelSolve::forwardPart(int aPart, const double* aLx, const double* aB)
{
    double*                 w = m_work.data();
    const std::vector<int>& groups = m_partGroups[aPart];
    for (int g : groups)
        for (int j = m_groups[g].first; j < m_groups[g].first + m_groups[g].size; ++j)
            w[j] = aB[m_perm[j]];
    for (int g : groups)
    {
        const SGroup& group = m_groups[g];
        kForward[group.size](aLx, m_lp.data(), group.first, m_rows.data() + group.rows, group.inner, w);
    }
}

void CTreeParallelSolve::gatherTop(int aChunk, const double* aLx, const double* aB)
{
    double* w = m_work.data();
    for (int t = m_chunkStart[aChunk]; t < m_chunkStart[aChunk + 1]; ++t)
    {
        const int j = m_topColumns[t];
        double    s = 0.0;
        for (int q = m_gatherStart[t]; q < m_gatherStart[t + 1]; ++q)
            s += aLx[m_gatherValue[q]] * w[m_gatherColumn[q]];
        w[j] = aB[m_perm[j]] - s;
    }
}

void CTreeParallelSolve::solveTop(const double* aLx, double* aX)
{
    double* w = m_work.data();
    for (int g : m_topGroups)
    {
        const SGroup& group = m_groups[g];
        kForward[group.size](aLx, m_lp.data(), group.first, m_rows.data() + group.rows, group.shared, w);
    }
    for (auto g = m_topGroups.rbegin(); g != m_topGroups.rend(); ++g)
    {
        const SGroup& group = m_groups[*g];
        kBackward[group.size](aLx, m_lp.data(), group.first, m_rows.data() + group.rows, group.shared, m_perm.data(), w,
                              aX);
    }
}

void CTreeParallelSolve::backwardPart(int aPart, const double* aLx, double* aX)
{
    const std::vector<int>& groups = m_partGroups[aPart];
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
    {
        const SGroup& group = m_groups[*g];
        kBackward[group.size](aLx, m_lp.data(), group.first, m_rows.data() + group.rows, group.shared, m_perm.data(),
                              m_work.data(), aX);
    }
}

void CTreeParallelSolve::Solve(const double* aLx, const double* aB, double* aX, CWorkTeam& aTeam)
{
    if (m_n == 0)
        return;
    // aB is read up to the top's solve and aX written only after it, so they may be one array.
    const int chunks = static_cast<int>(m_chunkStart.size()) - 1;
    if (m_parts == 1)
    {
        // One part and no top: no loop for the team.
        forwardPart(0, aLx, aB);
        for (int c = 0; c < chunks; ++c)
            gatherTop(c, aLx, aB);
        solveTop(aLx, aX);
        backwardPart(0, aLx, aX);
        return;
    }
    aTeam.Run(m_parts, [&](int aPart) { forwardPart(aPart, aLx, aB); });
    aTeam.Run(chunks, [&](int aChunk) { gatherTop(aChunk, aLx, aB); });
    solveTop(aLx, aX);
    aTeam.Run(m_parts, [&](int aPart) { backwardPart(aPart, aLx, aX); });
}
