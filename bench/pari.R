# The sampling choices 2 and 3 in R, for the side-by-side comparison.
# Reads the words of one dialogue (1, N, the N values, n, the choice 2 or 3) from standard
# input; whole vectors of doubles, tables by sorting and run lengths, the program's format.
ingresso <- file("stdin")
w <- scan(ingresso, what = character(), quiet = TRUE)
close(ingresso)
N <- as.integer(w[2])
pop <- sort(as.numeric(w[3:(2 + N)]))
n <- as.integer(w[3 + N])
bernoulli <- as.integer(w[4 + N]) == 2

fmt <- function(x) {
  a <- abs(x)
  e <- a != 0 & (a < 1e-4 | a >= 1e7)
  out <- sub("\\.?0+$", "", sprintf("%.6f", x))
  if (any(e)) out[e] <- sub("\\.?0+e", "e", sprintf("%.6e", x[e]))
  out
}

if (bernoulli) {
  sums <- pop
  for (k in seq_len(n - 1)) sums <- as.vector(outer(pop, sums, "+"))  # last position fastest
  means <- sums / n
  ranks <- seq_along(means) - 1
  vars <- numeric(length(means))
  for (s in seq_len(n)) vars <- vars + (pop[(ranks %/% N^(n - s)) %% N + 1] - means)^2 / n
} else {
  sums <- pop[1:(N - n + 1)]
  last <- 1:(N - n + 1)
  for (j in seq_len(n - 1)) {
    counts <- (N - n + j + 1) - last
    idx <- rep(seq_along(last), counts)
    step <- seq_along(idx) - rep(cumsum(counts) - counts, counts)
    last <- last[idx] + step
    sums <- sums[idx] + pop[last]
  }
  means <- sums / n
}

tabella <- function(x) rle(sort(x))
S <- length(means)
tm <- tabella(means)
MdM <- sum(tm$values * tm$lengths) / S
cat("\nLa media delle Medie è ", fmt(MdM), sep = "")
cat("\nLa varianza delle Medie è ", fmt(sum((tm$values - MdM)^2 * tm$lengths) / S), sep = "")
if (bernoulli) {
  tv <- tabella(vars)
  cat("\nLa media delle Varianze è ", fmt(sum(tv$values * tv$lengths) / S), sep = "")
}
righe <- function(titolo, etichetta, t) {
  cat(titolo, paste0("\n\n\t", etichetta, seq_along(t$values), "= ", fmt(t$values), " F1= ",
                     t$lengths), sep = "")
}
righe("\n\n\tTabella medie", "Xm", tm)
if (bernoulli) righe("\n\n\tTabella variaze", "Var", tv)
