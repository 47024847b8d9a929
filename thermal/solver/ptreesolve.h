// The solve with a sparse LDL^T factor, P^T L D L^T P x = b, shared by a team of threads.
//
// Column k of L updates only rows that are ancestors of k in the elimination tree (the parent of
// k is the first row below the diagonal of column k), so the columns of disjoint subtrees can be
// eliminated side by side as long as the updates that leave a subtree wait: Analyse chooses
// subtrees of similar work and deals them to a fixed number of parts; the columns above them (the
// top) receive the waiting updates row by row once the parts are done, and are then solved on one
// thread. The backward substitution runs the other way: the top first, then the parts side by
// side, each column reading only values of its ancestors.
//
// Consecutive columns that form a chain with one pattern below it (as a 2D mesh's separators do)
// are handled together, up to eight at a time, so that their shared rows are read once per group
// and not once per column; this is what makes a serial solve as fast as a library's.
//
// Every sum's order is fixed by Analyse, so a solve gives the same bits for every team size and
// whichever thread runs which part.
#pragma once

#include <vector>

class CWorkTeam;

class CTreeParallelSolve
{
public:
    /// Once per factor layout: a simplicial LDL^T factor of order aN in compressed columns;
    /// column j holds the entries aLp[j] .. aLp[j] + aLnz[j] - 1 with rows aLi[..] ascending, the
    /// first being the diagonal (whose value is D_j), the others L's below it. aPerm is the
    /// fill-reducing ordering (row k of the factored matrix is row aPerm[k] of the original).
    /// The arrays are copied as far as needed. aParts (at least 1) is the number of pieces the
    /// solve is split into; a team of any size runs them.
    void Analyse(int aN, const int* aLp, const int* aLnz, const int* aLi, const int* aPerm, int aParts);

    /// True when a factor has the layout (aLp, aLnz) of the analysed one, so that its values can
    /// be solved with without a new analysis.
    bool HasLayout(int aN, const int* aLp, const int* aLnz) const;

    /// aX = (P^T L D L^T P)^-1 aB for the factor values aLx (in the analysed layout), with the
    /// parts spread over aTeam. aB and aX have the analysed order; they may be the same array.
    void Solve(const double* aLx, const double* aB, double* aX, CWorkTeam& aTeam);

    int GetOrder() const { return m_n; }
    /// The share of the factor's entries in columns above the parts (solved on one thread).
    double GetTopShare() const { return m_topShare; }

private:
    /// Up to eight consecutive columns, each the parent of the one before, with one pattern below
    /// the last of them.
    struct SGroup
    {
        int first = 0;   ///< the first column
        int size = 1;    ///< columns, 1 .. 8
        int shared = 0;  ///< rows below the group, ascending in m_rows from rows
        int inner = 0;   ///< of them, the rows inside the group's part (all for a top group)
        int rows = 0;    ///< where the shared rows start in m_rows
    };

    void choose(const std::vector<int>& aParent, const int* aLnz, std::vector<int>& aOwner) const;
    void forwardPart(int aPart, const double* aLx, const double* aB);
    void gatherTop(int aChunk, const double* aLx, const double* aB);
    void solveTop(const double* aLx, double* aX);
    void backwardPart(int aPart, const double* aLx, double* aX);

    int                              m_n = 0;
    int                              m_parts = 1;
    double                           m_topShare = 0.0;
    std::vector<int>                 m_lp, m_lnz;       ///< the analysed layout
    std::vector<int>                 m_perm;
    std::vector<int>                 m_rows;            ///< the groups' shared rows
    std::vector<SGroup>              m_groups;          ///< ascending by first column
    std::vector<std::vector<int>>    m_partGroups;      ///< per part, its groups ascending
    std::vector<int>                 m_topGroups;       ///< the top's groups ascending
    std::vector<int>                 m_topColumns;      ///< the top's columns ascending
    /// For top column m_topColumns[t]: the entries L[j, k] of columns k in parts, row-wise, as
    /// value indices m_gatherValue and columns m_gatherColumn from m_gatherStart[t].
    std::vector<int>                 m_gatherStart, m_gatherValue, m_gatherColumn;
    std::vector<int>                 m_chunkStart;      ///< top columns of each gather chunk
    std::vector<double>              m_work;            ///< the permuted solution in progress
};
