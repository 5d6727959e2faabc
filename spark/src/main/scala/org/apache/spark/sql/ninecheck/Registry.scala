// The functions as Catalyst expressions, and their registration. They live
// under org.apache.spark.sql, as every library of Spark SQL functions that
// Spark analyses and generates code for does: the types an expression
// declares it takes, a session's function registry and the errors of a
// wrong call are Spark's private[sql]. org.example.ninecheck.spark is
// their public face.
package org.apache.spark.sql.ninecheck

import org.apache.spark.sql.SparkSession
import org.apache.spark.sql.catalyst.FunctionIdentifier
import org.apache.spark.sql.catalyst.expressions.{Expression, ExpressionInfo}
import org.apache.spark.sql.connector.catalog.CatalogManager
import org.apache.spark.sql.errors.QueryCompilationErrors

/** Every function, and its registration in a session. */
object Registry {

  /** Each function: its name, what `DESCRIBE FUNCTION` says of it, and its expression. */
  private val functions: Seq[(String, String, Expression => Expression)] = Seq(
    ("checkdigit_decide", "_FUNC_(number) - 0, 1 or 2: what the checkdigit program answers for it.", Decide),
    ("checkdigit_is_valid", "_FUNC_(number) - Whether checkdigit_decide(number) is 0.", IsValid),
    ("checkdigit_explain", "_FUNC_(number) - The library's JSON object of why it is or is not valid.", Explain),
    ("checkdigit_sentence", "_FUNC_(number) - The library's sentence of why it is or is not valid.", Sentence),
    ("checkdigit_check_digit", "_FUNC_(head) - The digit that completes the head; NULL if none does.", CheckDigit),
    ("checkdigit_complete", "_FUNC_(head) - The trimmed head and the digit that completes it; NULL if none.",
      Complete),
    ("checkdigit_compact", "_FUNC_(text) - The string without its leading and trailing spaces.", Compact))

  /** The functions as a session's function registry takes them: each one's name, description and
    * the maker of its expression from its arguments, of which it takes one.
    */
  val descriptions: Seq[(FunctionIdentifier, ExpressionInfo, Seq[Expression] => Expression)] =
    functions.map { case (name, usage, make) =>
      val builder = (arguments: Seq[Expression]) => {
        if (arguments.size != 1) {
          throw QueryCompilationErrors.wrongNumArgsError(name, Seq(1), arguments.size)
        }
        make(arguments.head)
      }
      (FunctionIdentifier(name), new ExpressionInfo(classOf[TextFunction].getName, null, name, usage, "", "", "", "", "", "", ""),
        builder)
    }

  /** Registers every function under its name in `spark`, a classic session, as its temporary
    * functions, which are named in the system catalog's session namespace.
    */
  def register(spark: SparkSession): Unit = {
    val registry = spark.asInstanceOf[org.apache.spark.sql.classic.SparkSession].sessionState.functionRegistry
    val namespace = CatalogManager.SESSION_NAMESPACE
    descriptions.foreach { case (name, info, builder) =>
      registry.registerFunction(
        FunctionIdentifier(name.funcName, Some(namespace), Some(CatalogManager.SYSTEM_CATALOG_NAME)),
        new ExpressionInfo(info.getClassName, namespace, info.getName, info.getUsage, "", "", "", "", "", "", ""),
        builder)
    }
  }
}
